#include "engine/sample_queue.h"

#include <algorithm>

namespace talvero {

float* SampleQueue::AppendSpace(size_t count) {
    size_t oldSize = storage_.size();
    storage_.resize(oldSize + count);
    return storage_.data() + oldSize;
}

void SampleQueue::RemoveFront(size_t count) {
    front_ += std::min(count, Size());
    if (front_ == storage_.size()) {
        storage_.clear();
        front_ = 0;
    } else if (front_ > storage_.size() / 2) {
        storage_.erase(storage_.begin(), storage_.begin() + static_cast<ptrdiff_t>(front_));
        front_ = 0;
    }
}

void SampleQueue::Clear() {
    storage_.clear();
    front_ = 0;
}

void SampleQueue::Release() {
    std::vector<float>().swap(storage_);
    front_ = 0;
}

}  // namespace talvero
