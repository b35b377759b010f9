// A queue of shaped float samples: appended at the back, taken off the front.
#pragma once

#include <cstddef>
#include <vector>

namespace talvero {

// Contiguous storage with a moving front: taking samples off the front only moves an index, and
// the dead front is reclaimed when space runs out at the back and it is at least as large as
// what is still queued, so both ends cost amortised O(1) per sample. Space at the back is made
// once and then reused, so appending does not write the samples twice.
class SampleQueue {
  public:
    // A queue that has never received a sample has no storage.
    bool HasStorage() const { return !storage_.empty(); }
    size_t Size() const { return end_ - front_; }
    float At(size_t index) const { return storage_[front_ + index]; }
    const float* Front() const { return storage_.data() + front_; }

    void Append(float sample) { *AppendSpace(1) = sample; }
    // Appends count samples and returns where they go, for the caller to fill.
    float* AppendSpace(size_t count);
    void RemoveFront(size_t count);
    // Empties the queue and keeps its storage.
    void Clear();
    // Empties the queue and gives its storage back (a fresh process has none).
    void Release();

  private:
    std::vector<float> storage_;  // its size is the space made; samples live in [front_, end_)
    size_t front_ = 0;
    size_t end_ = 0;
};

}  // namespace talvero
