/*
 * Builds an XNNPACK runtime from a parsed TFLite model and runs it on float buffers that the net
 * itself owns. XnnNet::create converts the constants, numbers the tensors that cross the XNNPACK
 * border, translates the operators in file order through Builder, then allocates the buffers and
 * binds them to the runtime. Builder's checks throw, and create turns that into a null result with
 * an error text. XNNPACK works on the addresses of the constants, input and output buffers, so
 * these must not be resized once create has returned. XnnNet::run invokes the runtime and then
 * joins final concatenations on the host, since those are not given to XNNPACK.
 */
#include "xnn_net.h"

#include "tflite_model.h"

#include <xnnpack.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>

namespace lunobe::vision {

namespace {

// Carries a refusal from deep inside the translation up to create, which catches it, so helpers
// can return plain values instead of status codes.
struct BuildError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& what) { throw BuildError(what); }

// 4,194,304 elements, or 16 MiB as floats. It limits the model input and each operator output
// separately, not their sum.
constexpr int64_t kMaxActivation = int64_t(1) << 22;

// call_once makes concurrent first loads wait for a single initialisation. The result is
// remembered, so a failure is reported again on later calls rather than retried.
bool initXnnpack() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = xnn_initialize(nullptr) == xnn_status_success; });
  return ok;
}

// An empty shape counts as 1, the size of a scalar, and a zero dimension gives 0. The product is
// kept in 64 bits although the dimensions are 32.
int64_t count(const std::vector<int32_t>& shape) {
  int64_t n = 1;
  for (int32_t d : shape) n *= d;
  return n;
}

std::string shapeText(const std::vector<int32_t>& s) {
  std::string out = "[";
  for (size_t i = 0; i < s.size(); ++i) out += (i ? "," : "") + std::to_string(s[i]);
  return out + "]";
}

// Clamp limits for XNNPACK's output range, which is how a fused activation is expressed there.
// Infinite limits mean no clamp; an activation without such a range is refused.
std::pair<float, float> bounds(Activation a) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  switch (a) {
    case Activation::None:
      return {-inf, inf};
    case Activation::Relu:
      return {0.f, inf};
    case Activation::ReluN1To1:
      return {-1.f, 1.f};
    case Activation::Relu6:
      return {0.f, 6.f};
    default:
      fail("unsupported fused activation");
  }
}

// Explicit padding of one spatial axis, checked against the output size the
// file declares (TensorFlow's SAME puts the odd pixel at the end).
std::pair<uint32_t, uint32_t> padFor(Padding p, int32_t in, int32_t out, int32_t k, int32_t stride, int32_t dilation) {
  // The limit of 64 keeps the dilated window below at most 63 * 64 + 1 = 4033 pixels, and the
  // positive stride makes the divisions valid.
  if (in <= 0 || out <= 0 || k <= 0 || stride <= 0 || dilation <= 0 || k > 64 || stride > 64 || dilation > 64)
    fail("bad window geometry");
  // Pixels covered by the dilated kernel: k = 3 with dilation 2 spans 5.
  int64_t effective = int64_t(k - 1) * dilation + 1;
  // SAME rounds in / stride up, so 224 with stride 2 gives 112. VALID counts the whole windows: in
  // = 7, window 3, stride 2 gives (7 - 3 + 2) / 2 = 3. A VALID window larger than the input yields
  // zero or less and fails the comparison below.
  int64_t expected = p == Padding::Same ? (in + stride - 1) / stride : (in - effective + stride) / stride;
  if (expected != out) fail("output size does not match the window");
  if (p == Padding::Valid) return {0, 0};
  // in = 224, out = 112, k = 3, stride 2 needs 111 * 2 + 3 - 224 = 1 pixel, split as 0 before and
  // 1 after. The max covers strides wider than the kernel, where the sum turns negative.
  int64_t total = std::max<int64_t>((int64_t(out) - 1) * stride + effective - in, 0);
  return {static_cast<uint32_t>(total / 2), static_cast<uint32_t>(total - total / 2)};
}

// Translation state for one model, used only while create runs. The vectors are indexed by TFLite
// tensor number. The constants go to storage owned by the net because XNNPACK refers to that data
// instead of copying it, so it has to outlive the runtime.
struct Builder {
  const TfliteModel& m;
  xnn_subgraph_t sg = nullptr;
  std::vector<std::vector<float>>* constants;
  // XNNPACK value of each tensor, invalid until defineValue has run for it. Layouts made by
  // constAs are not recorded here.
  std::vector<uint32_t> ids;
  std::vector<std::vector<int32_t>> shapes;  // shape as defined in XNNPACK
  std::vector<int> constIndex;               // index into constants, or -1
  // Set by out, and by create for the model input. It catches a second writer and lets create find
  // outputs that no operator computed.
  std::vector<bool> produced;
  std::vector<uint32_t> externalId;  // per tensor, XNN_INVALID_VALUE_ID if internal
  // Must be filled in together with externalId before the tensor is defined, since defineValue
  // passes both on.
  std::vector<uint32_t> externalFlags;

  explicit Builder(const TfliteModel& model, std::vector<std::vector<float>>* c) : m(model), constants(c) {
    size_t n = m.tensors.size();
    ids.assign(n, XNN_INVALID_VALUE_ID);
    constIndex.assign(n, -1);
    produced.assign(n, false);
    externalId.assign(n, XNN_INVALID_VALUE_ID);
    externalFlags.assign(n, 0);
    // A copy, because logistic and mean replace the shape of their output while the model stays
    // const.
    for (size_t i = 0; i < n; ++i) shapes.push_back(m.tensors[i].shape);
  }

  // Neither accessor checks the index, so a left-out optional input (-1) must be ruled out first,
  // as arity does for required ones.
  const TfliteTensor& t(int32_t i) const { return m.tensors[static_cast<size_t>(i)]; }
  const std::vector<int32_t>& shape(int32_t i) const { return shapes[static_cast<size_t>(i)]; }

  // Collects float constants in two passes: float32 data as stored, then float16 data widened
  // through its DEQUANTIZE operator. It has to run before outputs are marked and operators
  // translated, because both ask isConst.
  void makeConstants() {
    for (size_t i = 0; i < m.tensors.size(); ++i) {
      const TfliteTensor& ten = m.tensors[i];
      if (ten.data.empty()) continue;
      // Other constant types stay in the model: int32 parameters are read by ints when needed, and
      // float16 data becomes usable only through the second pass.
      if (ten.type == TensorType::Float32) {
        std::vector<float> v(ten.data.size() / 4);
        std::memcpy(v.data(), ten.data.data(), v.size() * 4);
        constIndex[i] = static_cast<int>(constants->size());
        constants->push_back(std::move(v));
      }
    }
    for (const TfliteOperator& op : m.operators) {
      if (op.code != int32_t(Op::Dequantize)) continue;
      if (op.inputs.size() != 1 || op.outputs.size() != 1 || op.inputs[0] < 0) fail("bad DEQUANTIZE");
      const TfliteTensor& in = t(op.inputs[0]);
      int32_t out = op.outputs[0];
      // Only weights stored as halves are handled. Dequantising a computed tensor would need a
      // runtime operator, and create emits none for this code.
      if (in.type != TensorType::Float16 || in.data.empty())
        fail("DEQUANTIZE of something other than float16 constants");
      if (t(out).type != TensorType::Float32 || count(t(out).shape) != in.elementCount())
        fail("DEQUANTIZE changes the shape");
      // Also refuses an output that already carries float data of its own.
      if (constIndex[size_t(out)] >= 0) fail("tensor dequantised twice");
      std::vector<float> v(in.data.size() / 2);
      for (size_t k = 0; k < v.size(); ++k) {
        uint16_t h;
        std::memcpy(&h, in.data.data() + 2 * k, 2);
        v[k] = halfToFloat(h);
      }
      // The output tensor, not the float16 input, becomes the constant, so operators that name it
      // find ordinary float weights.
      constIndex[size_t(out)] = static_cast<int>(constants->size());
      constants->push_back(std::move(v));
    }
  }

  // Accepts -1 and answers false. constant has no such check and may be called only after isConst
  // has returned true.
  bool isConst(int32_t i) const { return i >= 0 && constIndex[size_t(i)] >= 0; }
  const std::vector<float>& constant(int32_t i) const { return (*constants)[size_t(constIndex[size_t(i)])]; }

  // Int32 constant (shapes, paddings, axes).
  std::vector<int32_t> ints(int32_t i) const {
    if (i < 0) fail("missing parameter tensor");
    const TfliteTensor& ten = t(i);
    // A tensor without data passes and gives an empty list, so callers compare the result with
    // what they expect.
    if (ten.type != TensorType::Int32 || ten.data.size() % 4) fail("expected an int32 constant");
    std::vector<int32_t> v(ten.data.size() / 4);
    std::memcpy(v.data(), ten.data.data(), ten.data.size());
    return v;
  }

  // Defines a tensor under its current entry in shapes, which may differ from the file's. Null
  // data means the contents are computed or supplied from outside. An invalid external id lets
  // XNNPACK choose an internal one. The id is recorded so that later uses share the value.
  uint32_t defineValue(int32_t i, const float* data) {
    const std::vector<int32_t>& s = shape(i);
    std::vector<size_t> dims(s.begin(), s.end());
    uint32_t id = XNN_INVALID_VALUE_ID;
    if (xnn_define_tensor_value(sg, xnn_datatype_fp32, dims.size(), dims.data(), data, externalId[size_t(i)],
                                externalFlags[size_t(i)], &id) != xnn_status_success)
      fail("XNNPACK refused tensor " + t(i).name + " " + shapeText(s));
    ids[size_t(i)] = id;
    return id;
  }

  // The value of an operator input: a constant or something already produced.
  uint32_t in(int32_t i) {
    // The invalid id is how XNNPACK is told that an optional operand is absent.
    if (i < 0) return XNN_INVALID_VALUE_ID;
    if (ids[size_t(i)] != XNN_INVALID_VALUE_ID) return ids[size_t(i)];
    // Constants are defined at their first use as an ordinary operand, so unused ones never enter
    // the subgraph.
    if (isConst(i)) return defineValue(i, constant(i).data());
    fail("tensor " + t(i).name + " is used before it is computed");
  }
  // Defines an operator's result. Operators call in for their operands before out; that order
  // makes an operator reading its own output fail as not yet computed.
  uint32_t out(int32_t i) {
    if (produced[size_t(i)] || isConst(i)) fail("tensor " + t(i).name + " written twice");
    if (t(i).type != TensorType::Float32) fail("non-float activation " + t(i).name);
    // Far above any activation of the hand models; keeps a hostile file from asking for gigabytes.
    if (count(shape(i)) > kMaxActivation || count(shape(i)) <= 0) fail("unreasonable size of " + t(i).name);
    produced[size_t(i)] = true;
    return defineValue(i, nullptr);
  }
  // A constant of its own shape (e.g. a PRELU slope as [C]).
  uint32_t constAs(int32_t i, std::vector<size_t> dims) {
    // Each call defines a new value and leaves ids alone, so a tensor can also be used elsewhere
    // in its file shape. Only the element count has to match: a slope stored as [1,1,32] can be
    // defined as [32].
    if (!isConst(i)) fail("expected constant weights in " + t(i).name);
    int64_t n = 1;
    for (size_t d : dims) n *= int64_t(d);
    if (n != count(t(i).shape)) fail("weights " + t(i).name + " have the wrong size");
    uint32_t id;
    if (xnn_define_tensor_value(sg, xnn_datatype_fp32, dims.size(), dims.data(), constant(i).data(),
                                XNN_INVALID_VALUE_ID, 0, &id) != xnn_status_success)
      fail("XNNPACK refused constant " + t(i).name);
    return id;
  }
  void check(xnn_status s, const TfliteOperator& op) {
    if (s != xnn_status_success) fail("XNNPACK refused operator " + std::to_string(op.code));
  }
  // The first minIn inputs must be present; those beyond may be -1, which is how a convolution can
  // leave out its bias.
  void arity(const TfliteOperator& op, size_t minIn, size_t maxIn, size_t outs) {
    if (op.inputs.size() < minIn || op.inputs.size() > maxIn || op.outputs.size() != outs)
      fail("operator " + std::to_string(op.code) + " has the wrong number of tensors");
    for (size_t k = 0; k < minIn; ++k)
      if (op.inputs[k] < 0) fail("operator " + std::to_string(op.code) + " lacks an input");
  }
  static void need(bool cond, const char* what) {
    if (!cond) fail(what);
  }

  // Shared by both convolution kinds, which differ in filter layout: [cout, kh, kw, cin] for the
  // ordinary one, [1, kh, kw, cout] for the depthwise one.
  void conv(const TfliteOperator& op, bool depthwise) {
    arity(op, 2, 3, 1);
    const auto& is = shape(op.inputs[0]);
    const auto& fs = shape(op.inputs[1]);
    const auto& os = shape(op.outputs[0]);
    need(is.size() == 4 && fs.size() == 4 && os.size() == 4 && is[0] == os[0], "convolution shapes");
    int32_t kh = fs[1], kw = fs[2];
    auto [pt, pb] = padFor(op.padding, is[1], os[1], kh, op.strideH, op.dilationH);
    auto [pl, pr] = padFor(op.padding, is[2], os[2], kw, op.strideW, op.dilationW);
    auto [lo, hi] = bounds(op.activation);
    int32_t cin = is[3], cout = os[3];
    // A bias can be missing in two ways: no third entry, or a third entry of -1.
    bool hasBias = op.inputs.size() > 2 && op.inputs[2] >= 0;
    if (hasBias) need(count(shape(op.inputs[2])) == cout, "bias size");
    uint32_t x = in(op.inputs[0]);
    uint32_t w, b = XNN_INVALID_VALUE_ID;
    if (depthwise) {
      // The multiplier is derived from the shapes, not from the operator's depthMultiplier: 32
      // channels in and 64 out give 2, and a remainder is refused.
      need(fs[0] == 1 && fs[3] == cout && cin > 0 && cout % cin == 0, "depthwise filter shape");
      w = constAs(op.inputs[1], {1, size_t(kh), size_t(kw), size_t(cout)});
    } else {
      // The filter must span every input channel, so grouped convolutions are refused and the
      // group count passed below is 1.
      need(fs[0] == cout && fs[3] == cin, "convolution filter shape");
      w = constAs(op.inputs[1], {size_t(cout), size_t(kh), size_t(kw), size_t(cin)});
    }
    if (hasBias) b = constAs(op.inputs[2], {size_t(cout)});
    uint32_t y = out(op.outputs[0]);
    if (depthwise) {
      // XNNPACK takes padding as top, right, bottom, left, whereas padFor returns before/after
      // pairs per axis. Swapping them would shift the result whenever SAME padding is odd.
      check(xnn_define_depthwise_convolution_2d(sg, pt, pr, pb, pl, kh, kw, op.strideH, op.strideW, op.dilationH,
                                                op.dilationW, cout / cin, cin, lo, hi, x, w, b, y, 0),
            op);
    } else {
      check(xnn_define_convolution_2d(sg, pt, pr, pb, pl, kh, kw, op.strideH, op.strideW, op.dilationH, op.dilationW, 1,
                                      cin, cout, lo, hi, x, w, b, y, 0),
            op);
    }
  }

  // The input is treated as rows of cin values whatever its rank: [1,7,7,64] holds 3136 values, so
  // a [10,3136] filter needs an output of [1,10].
  void fullyConnected(const TfliteOperator& op) {
    arity(op, 2, 3, 1);
    const auto& fs = shape(op.inputs[1]);
    const auto& os = shape(op.outputs[0]);
    need(fs.size() == 2 && fs[1] > 0, "fully connected filter shape");
    int32_t cout = fs[0], cin = fs[1];
    int64_t n = count(shape(op.inputs[0]));
    need(n % cin == 0 && os.size() == 2 && os[0] == n / cin && os[1] == cout, "fully connected shapes");
    bool hasBias = op.inputs.size() > 2 && op.inputs[2] >= 0;
    if (hasBias) need(count(shape(op.inputs[2])) == cout, "bias size");
    auto [lo, hi] = bounds(op.activation);
    uint32_t x = in(op.inputs[0]);
    uint32_t w = constAs(op.inputs[1], {size_t(cout), size_t(cin)});
    uint32_t b = hasBias ? constAs(op.inputs[2], {size_t(cout)}) : XNN_INVALID_VALUE_ID;
    uint32_t y = out(op.outputs[0]);
    // The flag makes XNNPACK do the same flattening to two dimensions that the shape check
    // assumed.
    check(xnn_define_fully_connected(sg, lo, hi, x, w, b, y, XNN_FLAG_TENSORFLOW_RESHAPE_2D), op);
  }

  void maxPool(const TfliteOperator& op) {
    arity(op, 1, 1, 1);
    const auto& is = shape(op.inputs[0]);
    const auto& os = shape(op.outputs[0]);
    need(is.size() == 4 && os.size() == 4 && is[0] == os[0] && is[3] == os[3], "pooling shapes");
    auto [pt, pb] = padFor(op.padding, is[1], os[1], op.filterH, op.strideH, 1);
    auto [pl, pr] = padFor(op.padding, is[2], os[2], op.filterW, op.strideW, 1);
    auto [lo, hi] = bounds(op.activation);
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_max_pooling_2d(sg, pt, pr, pb, pl, op.filterH, op.filterW, op.strideH, op.strideW, 1, 1, lo, hi, x,
                                    y, 0),
          op);
  }

  void add(const TfliteOperator& op) {
    arity(op, 2, 2, 1);
    const auto& a = shape(op.inputs[0]);
    const auto& b = shape(op.inputs[1]);
    const auto& o = shape(op.outputs[0]);
    // Numpy-style broadcasting, aligned on the last dimension.
    need(o.size() == std::max(a.size(), b.size()), "add shapes");
    for (size_t k = 0; k < o.size(); ++k) {
      // Dimension k after left-padding the shorter shape with ones. For [1,8,8,16] plus [16], lead
      // is 3, so the second operand reads as 1, 1, 1, 16.
      auto dim = [&](const std::vector<int32_t>& s) {
        size_t lead = o.size() - s.size();
        return k < lead ? 1 : s[k - lead];
      };
      int32_t da = dim(a), db = dim(b);
      // The last condition refuses an output dimension that neither operand supplies, such as 1
      // and 1 giving 4.
      need((da == o[k] || da == 1) && (db == o[k] || db == 1) && (da == o[k] || db == o[k]), "add shapes");
    }
    auto [lo, hi] = bounds(op.activation);
    uint32_t x1 = in(op.inputs[0]);
    uint32_t x2 = in(op.inputs[1]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_add2(sg, lo, hi, x1, x2, y, 0), op);
  }

  void prelu(const TfliteOperator& op) {
    arity(op, 2, 2, 1);
    const auto& is = shape(op.inputs[0]);
    need(is.size() == 4 && shape(op.outputs[0]) == is, "PRELU shapes");
    uint32_t x = in(op.inputs[0]);
    // One slope per channel: a slope tensor with any other element count is refused by constAs.
    uint32_t s = constAs(op.inputs[1], {size_t(is[3])});
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_prelu(sg, x, s, y, 0), op);
  }

  void logistic(const TfliteOperator& op) {
    arity(op, 1, 1, 1);
    need(count(shape(op.inputs[0])) == count(shape(op.outputs[0])), "LOGISTIC shapes");
    // Sigmoid keeps its operand's shape in XNNPACK, while the file may declare another shape of
    // equal size. This must precede out, which defines the value from shapes; later operators then
    // see the replaced shape too.
    shapes[size_t(op.outputs[0])] = shape(op.inputs[0]);
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_sigmoid(sg, x, y, 0), op);
  }

  // The target comes from the declared output shape; the optional second input is not read. Scalar
  // outputs are refused.
  void reshape(const TfliteOperator& op) {
    arity(op, 1, 2, 1);
    const auto& os = shape(op.outputs[0]);
    need(count(shape(op.inputs[0])) == count(os) && !os.empty(), "RESHAPE changes the size");
    std::vector<size_t> dims(os.begin(), os.end());
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_static_reshape(sg, dims.size(), dims.data(), x, y, 0), op);
  }

  void resize(const TfliteOperator& op) {
    arity(op, 1, 2, 1);
    const auto& is = shape(op.inputs[0]);
    const auto& os = shape(op.outputs[0]);
    need(is.size() == 4 && os.size() == 4 && is[0] == os[0] && is[3] == os[3] && os[1] > 0 && os[2] > 0,
         "RESIZE_BILINEAR shapes");
    uint32_t flags = 0;
    // alignCorners wins if both options are set. Half-pixel centres are XNNPACK's default and need
    // no flag; with neither option the legacy TensorFlow sampling is requested.
    if (op.alignCorners)
      flags = XNN_FLAG_ALIGN_CORNERS;
    else if (!op.halfPixelCenters)
      flags = XNN_FLAG_TENSORFLOW_LEGACY_MODE;
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_static_resize_bilinear_2d(sg, size_t(os[1]), size_t(os[2]), x, y, flags), op);
  }

  void pad(const TfliteOperator& op) {
    arity(op, 2, 2, 1);
    const auto& is = shape(op.inputs[0]);
    const auto& os = shape(op.outputs[0]);
    // Before/after pairs, one per dimension: {0,0, 1,1, 1,1, 0,0} turns [1,8,8,3] into
    // [1,10,10,3], with pre and post both {0,1,1,0}.
    std::vector<int32_t> p = ints(op.inputs[1]);
    need(p.size() == 2 * is.size() && os.size() == is.size(), "PAD shapes");
    std::vector<size_t> pre(is.size()), post(is.size());
    for (size_t k = 0; k < is.size(); ++k) {
      need(p[2 * k] >= 0 && p[2 * k + 1] >= 0 && p[2 * k] < (1 << 16) && p[2 * k + 1] < (1 << 16), "PAD amounts");
      need(int64_t(is[k]) + p[2 * k] + p[2 * k + 1] == os[k], "PAD shapes");
      pre[k] = size_t(p[2 * k]);
      post[k] = size_t(p[2 * k + 1]);
    }
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_static_constant_pad(sg, pre.data(), post.data(), 0.f, x, y, 0), op);
  }

  void mean(const TfliteOperator& op) {
    arity(op, 2, 2, 1);
    const auto& is = shape(op.inputs[0]);
    std::vector<int32_t> axes = ints(op.inputs[1]);
    // Sorting lets the file list the axes as {2,1}. Negative axis numbers do not match and are
    // refused.
    std::sort(axes.begin(), axes.end());
    need(is.size() == 4 && axes == std::vector<int32_t>{1, 2}, "only a spatial MEAN is supported");
    // Comparing sizes alone accepts both [1,64] and [1,1,1,64], so keepDims need not be consulted.
    need(count(shape(op.outputs[0])) == int64_t(is[0]) * is[3], "MEAN shapes");
    // XNNPACK's global pooling keeps the spatial axes; the bytes are the same.
    shapes[size_t(op.outputs[0])] = {is[0], 1, 1, is[3]};
    constexpr float inf = std::numeric_limits<float>::infinity();
    uint32_t x = in(op.inputs[0]);
    uint32_t y = out(op.outputs[0]);
    check(xnn_define_global_average_pooling_2d(sg, -inf, inf, x, y, 0), op);
  }
};

}  // namespace

// Counts below one become one. A single thread gets no pthreadpool, and run then loops on the
// calling thread.
ThreadPool::ThreadPool(int threads) : threads_(std::max(1, threads)) {
  if (threads_ > 1) pool_ = pthreadpool_create(size_t(threads_));
}

ThreadPool::~ThreadPool() {
  if (pool_) pthreadpool_destroy(pool_);
}

// Calls fn once for each index below n and returns when all calls are done. With a pool the calls
// overlap in no fixed order and share ctx, so fn must tolerate that.
void ThreadPool::run(size_t n, void (*fn)(void*, size_t), void* ctx) {
  if (!pool_) {
    for (size_t i = 0; i < n; ++i) fn(ctx, i);
    return;
  }
  pthreadpool_parallelize_1d(pool_, fn, ctx, n, 0);
}

// The runtime goes first, in the destructor body, because it still points into the constants and
// buffers, which are destroyed as members afterwards.
XnnNet::~XnnNet() {
  if (runtime_) xnn_delete_runtime(static_cast<xnn_runtime_t>(runtime_));
}

std::unique_ptr<XnnNet> XnnNet::load(const std::string& path, ThreadPool* pool, std::string* error) {
  TfliteModel model;
  if (!loadTflite(path, &model, error)) return nullptr;
  auto net = create(model, pool, error);
  // Only errors from create get the path in front; a message from loadTflite is passed on as it
  // came.
  if (!net && error) *error = path + ": " + *error;
  return net;
}

// On failure the partly built net is dropped, and its destructor releases a runtime already stored
// in it. XNNPACK keeps using the pool, so a pool passed here must outlive the net.
std::unique_ptr<XnnNet> XnnNet::create(const TfliteModel& model, ThreadPool* pool, std::string* error) {
  if (!initXnnpack()) {
    if (error) *error = "XNNPACK cannot start on this processor";
    return nullptr;
  }
  std::unique_ptr<XnnNet> net(new XnnNet());
  xnn_subgraph_t sg = nullptr;
  try {
    Builder b(model, &net->constants_);
    if (model.inputs.size() != 1) fail("expected one input");
    int32_t input = model.inputs[0];
    const TfliteTensor& inT = model.tensors[size_t(input)];
    if (inT.type != TensorType::Float32 || inT.shape.size() != 4 || !inT.data.empty())
      fail("expected a float NHWC input");
    if (count(inT.shape) <= 0 || count(inT.shape) > kMaxActivation) fail("unreasonable input size");
    if (model.outputs.empty()) fail("model has no outputs");
    b.makeConstants();

    // External values: 0 is the input, then every tensor XNNPACK hands back.
    uint32_t next = 0;
    b.externalId[size_t(input)] = next++;
    b.externalFlags[size_t(input)] = XNN_VALUE_FLAG_EXTERNAL_INPUT;
    std::vector<int32_t> hostConcat(model.tensors.size(), -1);  // output tensor -> its operator
    for (size_t k = 0; k < model.operators.size(); ++k)
      if (model.operators[k].code == int32_t(Op::Concatenation))
        for (int32_t o : model.operators[k].outputs) hostConcat[size_t(o)] = int32_t(k);

    std::vector<int32_t> externals;
    // Gives a tensor the next external id. Refusing repeats means one tensor cannot be both a
    // model output and a concatenation part, nor appear twice as a part, so each external id has
    // one buffer.
    auto markExternal = [&](int32_t tensor) {
      if (tensor == input || b.isConst(tensor)) fail("output is not computed");
      if (b.externalId[size_t(tensor)] != XNN_INVALID_VALUE_ID) fail("a tensor is handed back twice");
      b.externalId[size_t(tensor)] = next++;
      b.externalFlags[size_t(tensor)] = XNN_VALUE_FLAG_EXTERNAL_OUTPUT;
      externals.push_back(tensor);
    };
    std::vector<bool> isOutput(model.tensors.size(), false);
    for (int32_t o : model.outputs) {
      if (isOutput[size_t(o)]) fail("output listed twice");
      isOutput[size_t(o)] = true;
      Output out;
      out.shape = model.tensors[size_t(o)].shape;
      if (model.tensors[size_t(o)].type != TensorType::Float32) fail("non-float output");
      // A concatenated output is not itself external. Its parts are handed back separately, and
      // run joins them.
      if (hostConcat[size_t(o)] >= 0) {
        const TfliteOperator& op = model.operators[size_t(hostConcat[size_t(o)])];
        if (op.outputs.size() != 1 || op.inputs.empty() || op.activation != Activation::None)
          fail("unsupported CONCATENATION");
        int rank = int(out.shape.size());
        // Counts a negative axis from the end: -1 at rank 3 becomes 2.
        int axis = op.axis < 0 ? op.axis + rank : op.axis;
        if (axis < 0 || axis >= rank) fail("CONCATENATION axis out of range");
        // Parts may differ only along the axis, where their lengths must add up: [1,512,1] and
        // [1,384,1] on axis 1 require [1,896,1].
        int64_t along = 0;
        for (int32_t p : op.inputs) {
          if (p < 0) fail("CONCATENATION lacks an input");
          const auto& ps = model.tensors[size_t(p)].shape;
          if (int(ps.size()) != rank) fail("CONCATENATION shapes");
          for (int k = 0; k < rank; ++k)
            if (k != axis && ps[size_t(k)] != out.shape[size_t(k)]) fail("CONCATENATION shapes");
          along += ps[size_t(axis)];
          markExternal(p);
          net->parts_.push_back({ps, {}, p});
          // An index, since parts_ may still reallocate while further outputs are collected.
          out.parts.push_back(net->parts_.size() - 1);
        }
        if (along != out.shape[size_t(axis)]) fail("CONCATENATION shapes");
        out.axis = axis;
      } else {
        markExternal(o);
      }
      net->outputs_.push_back(std::move(out));
    }

    // next is now the number of external ids, which XNNPACK reserves up front; marking therefore
    // has to be finished here.
    if (xnn_create_subgraph(next, 0, &sg) != xnn_status_success) fail("XNNPACK cannot create a subgraph");
    b.sg = sg;
    b.defineValue(input, nullptr);
    // Makes out refuse an operator that tries to write to the model input.
    b.produced[size_t(input)] = true;

    // File order must already be computation order: in fails on a tensor that no earlier operator
    // has defined.
    for (const TfliteOperator& op : model.operators) {
      switch (static_cast<Op>(op.code)) {
        case Op::Dequantize:
          break;  // done at load
        case Op::Concatenation:
          // The joined tensor never gets an XNNPACK value, so an operator that reads it is refused
          // by in even when it is also a model output.
          if (op.outputs.size() != 1 || !isOutput[size_t(op.outputs[0])])
            fail("CONCATENATION is supported only as a final output");
          break;
        case Op::Conv2D:
          b.conv(op, false);
          break;
        case Op::DepthwiseConv2D:
          b.conv(op, true);
          break;
        case Op::FullyConnected:
          b.fullyConnected(op);
          break;
        case Op::MaxPool2D:
          b.maxPool(op);
          break;
        case Op::Add:
          b.add(op);
          break;
        case Op::Prelu:
          b.prelu(op);
          break;
        case Op::Logistic:
          b.logistic(op);
          break;
        case Op::Reshape:
          b.reshape(op);
          break;
        case Op::ResizeBilinear:
          b.resize(op);
          break;
        case Op::Pad:
          b.pad(op);
          break;
        case Op::Mean:
          b.mean(op);
          break;
        default:
          fail("unsupported operator " + std::to_string(op.code));
      }
    }
    // Marking a tensor as external does not prove that an operator writes it; without this check
    // its buffer could be returned still holding zeros.
    for (int32_t e : externals)
      if (!b.produced[size_t(e)]) fail("output " + model.tensors[size_t(e)].name + " is never computed");

    // Buffers: XNNPACK may read a little past the end of an input.
    net->inputShape_ = inT.shape;
    net->inputCount_ = size_t(count(inT.shape));
    // inputCount_ stays the true element count; the extra zeros at the end are not part of the
    // image.
    net->input_.assign(net->inputCount_ + XNN_EXTRA_BYTES / sizeof(float), 0.f);
    std::vector<xnn_external_value> ext;
    ext.push_back({b.externalId[size_t(input)], net->input_.data()});
    for (size_t k = 0; k < net->outputs_.size(); ++k) {
      Output& out = net->outputs_[k];
      out.data.assign(size_t(count(out.shape)), 0.f);
      // Concatenated outputs get a buffer but no binding, as run fills them from the parts.
      if (out.parts.empty()) {
        ext.push_back({b.externalId[size_t(model.outputs[k])], out.data.data()});
      }
    }
    for (Part& p : net->parts_) {
      p.data.assign(size_t(count(p.shape)), 0.f);
      ext.push_back({b.externalId[size_t(p.tensor)], p.data.data()});
    }

    xnn_runtime_t rt = nullptr;
    if (xnn_create_runtime_v2(sg, pool ? pool->get() : nullptr, 0, &rt) != xnn_status_success)
      fail("XNNPACK cannot build the model");
    // Stored before setup, so that a failing setup still frees the runtime through the net's
    // destructor.
    net->runtime_ = rt;
    xnn_delete_subgraph(sg);
    // Cleared so that the handlers below do not delete the subgraph a second time if setup fails.
    sg = nullptr;
    if (xnn_setup_runtime(rt, ext.size(), ext.data()) != xnn_status_success) fail("XNNPACK cannot set up the model");
  } catch (const BuildError& e) {
    if (sg) xnn_delete_subgraph(sg);
    if (error) *error = e.what();
    return nullptr;
  } catch (const std::bad_alloc&) {
    if (sg) xnn_delete_subgraph(sg);
    if (error) *error = "out of memory";
    return nullptr;
  }
  return net;
}

// Uses the current contents of the input buffer and overwrites the results of the previous run. On
// failure the concatenated outputs are not updated.
bool XnnNet::run(std::string* error) {
  if (xnn_invoke_runtime(static_cast<xnn_runtime_t>(runtime_)) != xnn_status_success) {
    if (error) *error = "XNNPACK run failed";
    return false;
  }
  for (Output& out : outputs_) {
    if (out.parts.empty()) continue;
    size_t outer = 1;
    // Number of blocks in front of the axis. For [2,3,4] on axis 1 with parts [2,1,4] and [2,2,4],
    // outer is 2 and the chunks are 4 and 8 floats, so two rounds write 2 * 12 = 24.
    for (int k = 0; k < out.axis; ++k) outer *= size_t(out.shape[size_t(k)]);
    float* dst = out.data.data();
    for (size_t o = 0; o < outer; ++o) {
      for (size_t pi : out.parts) {
        const Part& p = parts_[pi];
        // Divides evenly because create made the parts agree with the output in every dimension
        // but the axis.
        size_t chunk = p.data.size() / outer;
        std::memcpy(dst, p.data.data() + o * chunk, chunk * sizeof(float));
        dst += chunk;
      }
    }
  }
  return true;
}

}  // namespace lunobe::vision
