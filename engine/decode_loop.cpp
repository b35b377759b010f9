#include "engine/decode_loop.h"

#include <cstdio>
#include <memory>
#include <new>

#include "engine/player_state.h"
#include "engine/ring_buffer.h"
#include "platform/message_pump.h"

namespace talvero {

namespace {

// How a pass of the frame loop ends.
enum class PassEnd { NextPass, LeaveFrameLoop, FinishStopped, FinishFailed };

// Named flow codes by exact value; anything else counts as MAD_FLOW_CONTINUE.
enum mad_flow Normalised(enum mad_flow flow) {
    switch (flow) {
        case MAD_FLOW_STOP:
        case MAD_FLOW_BREAK:
        case MAD_FLOW_IGNORE:
            return flow;
        default:
            return MAD_FLOW_CONTINUE;
    }
}

struct Run {
    platform::WindowHandle window;
    struct mad_decoder* decoder;
    struct mad_stream* stream;
    struct mad_frame* frame;
    struct mad_synth* synth;
    int32_t quitRequested;  // the window system asked the player thread to quit
    // The sound output was tried for this file. It is tried once per file: one that does not
    // open is not asked again on every frame, and one that appears meanwhile (a sound server
    // started mid-file) is used from the next file on.
    bool outputTried;
};

// STOP and BREAK end the run; the caller decides what the other codes mean.
bool EndsRun(enum mad_flow flow, PassEnd* end) {
    if (flow == MAD_FLOW_STOP) {
        *end = PassEnd::FinishStopped;
        return true;
    }
    if (flow == MAD_FLOW_BREAK) {
        *end = PassEnd::FinishFailed;
        return true;
    }
    return false;
}

void OpenDeviceForFrame(Run& run) {
    const struct mad_header& header = run.frame->header;
    if (g_deviceOpen || run.outputTried || header.samplerate == 0) return;
    run.outputTried = true;
    g_sampleRate.store(static_cast<int32_t>(header.samplerate));
    g_bitRate.store(static_cast<int32_t>(header.bitrate));
    OpenSoundDevice(run.window);
    if (g_deviceOpen) SetBufferVolume(g_requestedVolume.load());
    g_writeChunk = 1;
}

void ServeVolumeRequest() {
    if (g_controlRequest.load() != VolumeRequest || !g_deviceOpen) return;
    ApplyRequestedVolume();
}

PassEnd RunPass(Run& run) {
    struct mad_decoder* decoder = run.decoder;
    void* data = decoder->cb_data;
    PassEnd end = PassEnd::NextPass;

    platform::ThreadMessage served = platform::ServeThreadMessage();
    if (served != platform::ThreadMessage::None) {
        run.quitRequested = served == platform::ThreadMessage::Quit;
        return PassEnd::NextPass;
    }

    if (g_controlRequest.load() == StopRequest) {
        StopBuffer();
        FillSilence();
        return PassEnd::FinishStopped;
    }
    ServeVolumeRequest();
    if (g_deviceOpen) {
        FeedRingBuffer();
    } else if (run.outputTried) {
        PaceWithoutSound();
    }
    OpenDeviceForFrame(run);

    if (decoder->header_func != nullptr) {
        if (mad_header_decode(&run.frame->header, run.stream) == -1) {
            if (!MAD_RECOVERABLE(run.stream->error)) return PassEnd::LeaveFrameLoop;
            enum mad_flow flow = Normalised(decoder->error_func(data, run.stream, run.frame));
            EndsRun(flow, &end);
            return end;
        }
        enum mad_flow flow = Normalised(decoder->header_func(data, &run.frame->header));
        if (EndsRun(flow, &end)) return end;
        if (flow == MAD_FLOW_IGNORE) return PassEnd::NextPass;
    }

    if (mad_frame_decode(run.frame, run.stream) == -1) {
        if (!MAD_RECOVERABLE(run.stream->error)) return PassEnd::LeaveFrameLoop;
        enum mad_flow flow = Normalised(decoder->error_func(data, run.stream, run.frame));
        if (EndsRun(flow, &end)) return end;
        if (flow != MAD_FLOW_IGNORE) return PassEnd::NextPass;
    }

    if (decoder->filter_func != nullptr) {
        enum mad_flow flow = Normalised(decoder->filter_func(data, run.stream, run.frame));
        if (EndsRun(flow, &end)) return end;
        if (flow == MAD_FLOW_IGNORE) return PassEnd::NextPass;
    }

    mad_synth_frame(run.synth, run.frame);

    if (decoder->output_func != nullptr) {
        enum mad_flow flow =
            Normalised(decoder->output_func(data, &run.frame->header, &run.synth->pcm));
        EndsRun(flow, &end);
    }
    return end;
}

// Input cycles until the input is used up or the run ends otherwise.
int32_t RunInputCycles(Run& run) {
    struct mad_decoder* decoder = run.decoder;
    for (;;) {
        enum mad_flow input = Normalised(decoder->input_func(decoder->cb_data, run.stream));
        if (input == MAD_FLOW_STOP) return 0;
        if (input == MAD_FLOW_BREAK) return -1;
        if (input != MAD_FLOW_IGNORE) {
            run.quitRequested = 0;
            for (;;) {
                PassEnd end = RunPass(run);
                if (end == PassEnd::FinishStopped) return 0;
                if (end == PassEnd::FinishFailed) return -1;
                if (end == PassEnd::LeaveFrameLoop) break;
                if (run.quitRequested) break;
            }
        }
        // Only a used-up input leads to another cycle.
        if (run.stream->error != MAD_ERROR_BUFLEN) return -1;
    }
}

}  // namespace

int32_t RunDecodeLoop(platform::WindowHandle window, struct mad_decoder* decoder) {
    auto stream = std::unique_ptr<mad_stream>(new (std::nothrow) mad_stream);
    auto frame = std::unique_ptr<mad_frame>(new (std::nothrow) mad_frame);
    auto synth = std::unique_ptr<mad_synth>(new (std::nothrow) mad_synth);
    if (!stream || !frame || !synth) return -1;
    if (decoder->input_func == nullptr) return 0;

    mad_stream_init(stream.get());
    mad_frame_init(frame.get());
    mad_synth_init(synth.get());
    mad_stream_options(stream.get(), decoder->options);

    Run run{window, decoder, stream.get(), frame.get(), synth.get(), 0, false};
    int32_t result = RunInputCycles(run);

    mad_synth_finish(synth.get());
    mad_frame_finish(frame.get());
    mad_stream_finish(stream.get());
    return result;
}

enum mad_flow InputCallback(void* data, struct mad_stream* stream) {
    auto* input = static_cast<DecodeInput*>(data);
    if (input->size == 0) return MAD_FLOW_STOP;
    mad_stream_buffer(stream, input->data + input->audio.start, input->size + MAD_BUFFER_GUARD);
    input->size = 0;
    return MAD_FLOW_CONTINUE;
}

enum mad_flow ErrorCallback(void* data, struct mad_stream* stream, struct mad_frame*) {
    auto* input = static_cast<DecodeInput*>(data);
    auto offset = static_cast<uint32_t>(stream->this_frame - input->data);
    // The bytes after the audio are not audio; losing the sync in them is the end of data.
    if (stream->error == MAD_ERROR_LOSTSYNC && offset >= input->audio.end) {
        return MAD_FLOW_CONTINUE;
    }
    fprintf(stderr, "decoding error 0x%04x (%s) at byte offset %u\n",
            static_cast<unsigned>(stream->error), mad_stream_errorstr(stream), offset);
    return MAD_FLOW_CONTINUE;
}

}  // namespace talvero
