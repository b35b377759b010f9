/*
 * A reader thread appends fixed-size blocks of frames and one arrival time per block under a
 * shared lock, so a frame's index divided by the block size finds its time. Start must come before
 * the time queries, since it sets the block size and rate they divide by. Stop joins the thread,
 * after which the recording no longer grows.
 */
#include "tests/unit/sound_output/monitor_recording.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdio>

namespace talvero::testing {

bool MonitorRecording::Start(uint32_t sinkRate) {
    pa_sample_spec format{PA_SAMPLE_S16LE, sinkRate, 2};
    // At 44100 Hz this gives 88 frames, just under 2 ms.
    blockFrames_ = sinkRate / 500;
    sinkRate_ = sinkRate;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.fragsize = blockFrames_ * 4;  // small fragments: each block's time is close to true
    int error = 0;
    pa_simple* connection = pa_simple_new(nullptr, "sound output tests", PA_STREAM_RECORD,
                                          "cap.monitor", "monitor", &format, nullptr, &buffer,
                                          &error);
    if (connection == nullptr) {
        std::fprintf(stderr, "cannot record the monitor: %s\n", pa_strerror(error));
        return false;
    }
    // Set before the thread exists, or Run could see false and end at once.
    running_ = true;
    thread_ = std::thread([this, connection] { Run(connection); });
    return true;
}

void MonitorRecording::Run(void* connection) {
    auto* simple = static_cast<pa_simple*>(connection);
    std::vector<HeardFrame> block(blockFrames_);
    while (running_) {
        int error = 0;
        // Blocks until the whole block has arrived, so Stop may wait for one read; an error ends
        // the recording but keeps earlier frames.
        if (pa_simple_read(simple, block.data(), block.size() * sizeof(HeardFrame), &error) < 0)
            break;
        auto now = Clock::now();
        std::lock_guard hold(lock_);
        frames_.insert(frames_.end(), block.begin(), block.end());
        blockTimes_.push_back(now);
    }
    pa_simple_free(simple);
}

void MonitorRecording::Stop() {
    running_ = false;
    if (thread_.joinable()) thread_.join();
}

std::vector<HeardFrame> MonitorRecording::Frames() const {
    std::lock_guard hold(lock_);
    return frames_;
}

MonitorRecording::Clock::time_point MonitorRecording::TimeOfFrame(size_t index) const {
    std::lock_guard hold(lock_);
    size_t block = index / blockFrames_;
    // An index not yet recorded gives a time later than any real one.
    return block < blockTimes_.size() ? blockTimes_[block] : Clock::time_point::max();
}

MonitorRecording::Clock::time_point MonitorRecording::TimeOnSinkClock(size_t index) const {
    std::lock_guard hold(lock_);
    auto framesTime = [this](size_t frames) {
        return std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(static_cast<double>(frames) / sinkRate_));
    };
    // With 88-frame blocks at 44100 Hz, arrivals at 5 and 6 ms put the start at about 3 and 2 ms;
    // the earlier wins.
    Clock::time_point start = Clock::time_point::max();
    for (size_t block = 0; block < blockTimes_.size(); ++block) {
        // A block comes once its last frame was played.
        start = std::min(start, blockTimes_[block] - framesTime((block + 1) * blockFrames_));
    }
    return start + framesTime(index);
}

}  // namespace talvero::testing
