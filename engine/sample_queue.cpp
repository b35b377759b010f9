/*
 * Keeps queued samples contiguous by sliding them forward or growing the storage, so an append can
 * invalidate pointers from Front or AppendSpace.
 */
#include "engine/sample_queue.h"

#include <algorithm>

namespace talvero {

float* SampleQueue::AppendSpace(size_t count) {
    if (end_ + count > storage_.size()) {
        size_t queued = Size();
        // With 8 slots, front_ 5, end_ 8 and count 4, the 3 queued samples slide to 0 and end_
        // becomes 7.
        if (front_ >= queued && queued + count <= storage_.size()) {
            std::copy(storage_.begin() + static_cast<ptrdiff_t>(front_),
                      storage_.begin() + static_cast<ptrdiff_t>(end_), storage_.begin());
            front_ = 0;
            end_ = queued;
        } else {
            storage_.resize(std::max(2 * storage_.size(), end_ + count));
        }
    }
    float* space = storage_.data() + end_;
    end_ += count;
    return space;
}

void SampleQueue::RemoveFront(size_t count) {
    // Clamped so that front_ cannot pass end_.
    front_ += std::min(count, Size());
    if (front_ == end_) front_ = end_ = 0;
}

void SampleQueue::Clear() {
    front_ = end_ = 0;
}

void SampleQueue::Release() {
    std::vector<float>().swap(storage_);
    front_ = end_ = 0;
}

}  // namespace talvero
