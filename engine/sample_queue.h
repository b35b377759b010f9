// A queue of shaped float samples: appended at the back, taken off the front.
#pragma once

#include <cstddef>
#include <vector>

namespace talvero {

// Contiguous storage with a moving front: taking samples off the front only moves an index, and
// the taken space is reclaimed when more than half the storage is dead, so both ends cost
// amortised O(1) per sample.
class SampleQueue {
  public:
    // A queue that has never received a sample has no storage.
    bool HasStorage() const { return storage_.capacity() != 0; }
    size_t Size() const { return storage_.size() - front_; }
    float At(size_t index) const { return storage_[front_ + index]; }
    const float* Front() const { return storage_.data() + front_; }

    void Append(float sample) { storage_.push_back(sample); }
    // Appends count samples and returns where they go, for the caller to fill.
    float* AppendSpace(size_t count);
    void RemoveFront(size_t count);
    // Empties the queue and keeps its storage.
    void Clear();
    // Empties the queue and gives its storage back (a fresh process has none).
    void Release();

  private:
    std::vector<float> storage_;
    size_t front_ = 0;
};

}  // namespace talvero
