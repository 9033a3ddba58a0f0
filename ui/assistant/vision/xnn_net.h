#pragma once
// One .tflite model run by XNNPACK: the graph is rebuilt as an XNNPACK subgraph
// (float16 weights turned into float32 at load) with one float input and float
// outputs. A CONCATENATION that produces a model output is done here after the
// run, since this XNNPACK has no concatenate node.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct pthreadpool* pthreadpool_t;

namespace lunobe::vision {

struct TfliteModel;

// A pool of worker threads shared by the nets of one landmarker.
class ThreadPool {
 public:
  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  pthreadpool_t get() const { return pool_; }
  // Runs body(i) for i in [0, n) on the pool's threads (in order when single-threaded).
  template <typename F>
  void parallelFor(size_t n, F&& body) {
    run(
        n, [](void* ctx, size_t i) { (*static_cast<F*>(ctx))(i); }, &body);
  }
  int threads() const { return threads_; }

 private:
  void run(size_t n, void (*fn)(void*, size_t), void* ctx);
  pthreadpool_t pool_ = nullptr;
  int threads_ = 1;
};

class XnnNet {
 public:
  ~XnnNet();
  XnnNet(const XnnNet&) = delete;
  XnnNet& operator=(const XnnNet&) = delete;

  // Builds a runnable net; nothing and a message when the model uses something
  // this builder does not support or XNNPACK refuses it.
  static std::unique_ptr<XnnNet> create(const TfliteModel& model, ThreadPool* pool, std::string* error);
  static std::unique_ptr<XnnNet> load(const std::string& path, ThreadPool* pool, std::string* error);

  const std::vector<int32_t>& inputShape() const { return inputShape_; }
  float* input() { return input_.data(); }
  size_t inputSize() const { return inputCount_; }

  bool run(std::string* error = nullptr);

  size_t outputCount() const { return outputs_.size(); }
  const std::vector<float>& output(size_t i) const { return outputs_[i].data; }
  const std::vector<int32_t>& outputShape(size_t i) const { return outputs_[i].shape; }

 private:
  XnnNet() = default;
  struct Output {
    std::vector<int32_t> shape;
    std::vector<float> data;
    // Parts joined along `axis` after a run; empty when XNNPACK writes `data` itself.
    std::vector<size_t> parts;
    int axis = 0;
  };
  struct Part {
    std::vector<int32_t> shape;
    std::vector<float> data;
    int32_t tensor = -1;
  };

  void* runtime_ = nullptr;
  std::vector<int32_t> inputShape_;
  std::vector<float> input_;
  size_t inputCount_ = 0;
  std::vector<Output> outputs_;
  std::vector<Part> parts_;
  // Constants handed to XNNPACK must outlive the runtime.
  std::vector<std::vector<float>> constants_;
};

}  // namespace lunobe::vision
