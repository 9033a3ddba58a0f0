/*
 * Reads a TensorFlow Lite file into a plain TfliteModel of tensors, operators and their options.
 * loadTflite reads the bytes, parseTflite runs parse over them, and parse walks the FlatBuffer
 * tables through Flat, which checks offsets and lengths against the buffer. A broken rule throws
 * FormatError, which parseTflite turns into a false result, a message and an emptied model.
 * Constant data is copied out, so the model does not depend on the file's bytes afterwards.
 */
#include "tflite_model.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace lunobe::vision {

namespace {

// Thrown only through fail() and caught in parseTflite, so it does not reach callers.
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& what) { throw FormatError(what); }

// A FlatBuffer seen through bounds checks. Positions are byte offsets into the buffer.
class Flat {
 public:
  // Borrows the bytes; they must outlive this object.
  Flat(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  // A table starts with a signed offset to its vtable, which lists where each field lies within
  // the table. Tables may share a vtable.
  struct Table {
    size_t pos = 0;     // start of the table (its vtable offset)
    size_t vtable = 0;  // start of the vtable
    uint16_t vtableSize = 0;
    uint16_t tableSize = 0;
  };

  // The position is tested first so that n_ - pos cannot wrap; writing pos + len > n_ could
  // overflow and let a bad range through.
  void need(size_t pos, size_t len) const {
    if (pos > n_ || len > n_ - pos) fail("truncated or malformed file");
  }
  template <typename T>
  T read(size_t pos) const {
    need(pos, sizeof(T));
    T v;
    // Copied rather than cast, because a position from the file need not be aligned for T.
    std::memcpy(&v, p_ + pos, sizeof(T));
    return v;
  }
  // Offsets count from where they are stored: the value 12 at position 100 leads to 112. Zero
  // would point at itself and is refused.
  size_t indirect(size_t pos) const {
    uint32_t off = read<uint32_t>(pos);
    size_t target = pos + off;
    if (off == 0 || target < pos || target >= n_) fail("bad offset");
    return target;
  }
  Table table(size_t pos) const {
    Table t;
    t.pos = pos;
    int32_t soff = read<int32_t>(pos);
    // The offset is subtracted and may be negative, so the vtable can lie on either side of the
    // table; 64-bit arithmetic keeps the difference from wrapping.
    int64_t vt = static_cast<int64_t>(pos) - soff;
    if (vt < 0 || static_cast<uint64_t>(vt) >= n_) fail("bad vtable");
    t.vtable = static_cast<size_t>(vt);
    t.vtableSize = read<uint16_t>(t.vtable);
    t.tableSize = read<uint16_t>(t.vtable + 2);
    // The vtable begins with two 16-bit sizes, its own and the table's, hence at least 4 bytes and
    // an even size.
    if (t.vtableSize < 4 || (t.vtableSize & 1)) fail("bad vtable size");
    need(t.vtable, t.vtableSize);
    need(t.pos, t.tableSize);
    return t;
  }
  // Position of a field inside a table, or 0 when absent.
  size_t field(const Table& t, int index, size_t width) const {
    // Field slots follow the two sizes, so index 3 is at byte 10. A vtable of 10 bytes ends before
    // that slot, and the field counts as absent, which is how files written with fewer fields stay
    // readable.
    size_t slot = 4 + 2 * static_cast<size_t>(index);
    if (slot + 2 > t.vtableSize) return 0;
    uint16_t off = read<uint16_t>(t.vtable + slot);
    if (off == 0) return 0;
    // Offsets below 4 would fall on the table's own vtable offset. Since table() checked the whole
    // table against the buffer, a field that fits the table also fits the buffer.
    if (off < 4 || off + width > t.tableSize) fail("field outside its table");
    return t.pos + off;
  }
  template <typename T>
  T scalar(const Table& t, int index, T fallback) const {
    // Position 0 can stand for absent because a present field lies at least 4 bytes into its
    // table.
    size_t at = field(t, index, sizeof(T));
    return at ? read<T>(at) : fallback;
  }
  // Checks for a 4-byte field, so it suits offsets to tables, vectors and strings, not single-byte
  // scalars.
  bool has(const Table& t, int index) const { return field(t, index, 4) != 0; }
  Table subtable(const Table& t, int index) const {
    size_t at = field(t, index, 4);
    if (!at) fail("missing table");
    return table(indirect(at));
  }
  // A vector field: its element start and length, checked to fit. Absent = empty.
  std::pair<size_t, uint32_t> vector(const Table& t, int index, size_t elementSize) const {
    size_t at = field(t, index, 4);
    if (!at) return {0, 0};
    size_t v = indirect(at);
    uint32_t len = read<uint32_t>(v);
    // Dividing the remaining bytes avoids overflow in len * elementSize. The read of the length
    // has already shown that v + 4 is within the buffer.
    if (elementSize && len > (n_ - v - 4) / elementSize) fail("vector runs past the end");
    return {v + 4, len};
  }
  // Elements are offsets relative to their own slot. The caller keeps i below the length that
  // vector() returned.
  Table tableInVector(size_t start, uint32_t i) const { return table(indirect(start + 4 * size_t(i))); }
  std::vector<int32_t> ints(const Table& t, int index) const {
    auto [start, len] = vector(t, index, 4);
    std::vector<int32_t> out(len);
    for (uint32_t i = 0; i < len; ++i) out[i] = read<int32_t>(start + 4 * size_t(i));
    return out;
  }
  std::string string(const Table& t, int index) const {
    auto [start, len] = vector(t, index, 1);
    return len ? std::string(reinterpret_cast<const char*>(p_ + start), len) : std::string();
  }
  // Unchecked: call it only for positions already tested.
  const uint8_t* at(size_t pos) const { return p_ + pos; }
  size_t size() const { return n_; }

 private:
  const uint8_t* p_;
  size_t n_;
};

// These limits are tested before the tensor and operator lists are sized, so a small file cannot
// ask for huge lists.
constexpr uint32_t kMaxTensors = 1 << 16;
constexpr uint32_t kMaxOperators = 1 << 16;
constexpr size_t kMaxDims = 8;
constexpr int64_t kMaxElements = int64_t(1) << 28;

// An unknown activation becomes Other instead of an error, leaving the decision to the model's
// user; unknown padding, in contrast, stops the parse.
Activation activationOf(int8_t v) {
  switch (v) {
    case 0:
      return Activation::None;
    case 1:
      return Activation::Relu;
    case 2:
      return Activation::ReluN1To1;
    case 3:
      return Activation::Relu6;
    default:
      return Activation::Other;
  }
}

Padding paddingOf(int8_t v) {
  if (v == 0) return Padding::Same;
  if (v == 1) return Padding::Valid;
  fail("unknown padding");
}

// Returns 0 for other types, which makes parse skip the size check on their data.
size_t elementSize(TensorType t) {
  switch (t) {
    case TensorType::Float32:
      return 4;
    case TensorType::Float16:
      return 2;
    case TensorType::Int32:
      return 4;
    default:
      return 0;
  }
}

// Field numbers differ by operator, so o->code must be set before this call. Without an options
// table the operator keeps its initial values; with one, an absent field takes the fallback given
// here, such as dilation 1.
void readOptions(const Flat& f, const Flat::Table& op, TfliteOperator* o) {
  if (!f.has(op, 4)) return;
  Flat::Table t = f.subtable(op, 4);
  switch (static_cast<Op>(o->code)) {
    case Op::Conv2D:
      o->padding = paddingOf(f.scalar<int8_t>(t, 0, 0));
      o->strideW = f.scalar<int32_t>(t, 1, 0);
      o->strideH = f.scalar<int32_t>(t, 2, 0);
      o->activation = activationOf(f.scalar<int8_t>(t, 3, 0));
      o->dilationW = f.scalar<int32_t>(t, 4, 1);
      o->dilationH = f.scalar<int32_t>(t, 5, 1);
      break;
    case Op::DepthwiseConv2D:
      o->padding = paddingOf(f.scalar<int8_t>(t, 0, 0));
      o->strideW = f.scalar<int32_t>(t, 1, 0);
      o->strideH = f.scalar<int32_t>(t, 2, 0);
      o->depthMultiplier = f.scalar<int32_t>(t, 3, 0);
      o->activation = activationOf(f.scalar<int8_t>(t, 4, 0));
      o->dilationW = f.scalar<int32_t>(t, 5, 1);
      o->dilationH = f.scalar<int32_t>(t, 6, 1);
      break;
    case Op::MaxPool2D:
      o->padding = paddingOf(f.scalar<int8_t>(t, 0, 0));
      o->strideW = f.scalar<int32_t>(t, 1, 0);
      o->strideH = f.scalar<int32_t>(t, 2, 0);
      o->filterW = f.scalar<int32_t>(t, 3, 0);
      o->filterH = f.scalar<int32_t>(t, 4, 0);
      o->activation = activationOf(f.scalar<int8_t>(t, 5, 0));
      break;
    case Op::FullyConnected:
      o->activation = activationOf(f.scalar<int8_t>(t, 0, 0));
      if (f.scalar<int8_t>(t, 1, 0) != 0) fail("unsupported fully connected weights format");
      o->keepNumDims = f.scalar<uint8_t>(t, 2, 0) != 0;
      break;
    case Op::Add:
      o->activation = activationOf(f.scalar<int8_t>(t, 0, 0));
      break;
    case Op::Concatenation:
      o->axis = f.scalar<int32_t>(t, 0, 0);
      o->activation = activationOf(f.scalar<int8_t>(t, 1, 0));
      break;
    case Op::ResizeBilinear:
      o->alignCorners = f.scalar<uint8_t>(t, 2, 0) != 0;
      o->halfPixelCenters = f.scalar<uint8_t>(t, 3, 0) != 0;
      break;
    case Op::Mean:
      o->keepDims = f.scalar<uint8_t>(t, 0, 0) != 0;
      break;
    default:
      break;
  }
}

void parse(const Flat& f, TfliteModel* m) {
  // Eight bytes cover the root offset and the identifier at bytes 4 to 7, which the next line
  // compares through the unchecked at().
  if (f.size() < 8) fail("file too short");
  if (std::memcmp(f.at(4), "TFL3", 4) != 0) fail("not a TensorFlow Lite model");
  Flat::Table root = f.table(f.indirect(0));
  m->version = f.scalar<uint32_t>(root, 0, 0);
  if (m->version != 3) fail("unsupported schema version " + std::to_string(m->version));

  std::vector<int32_t> codes;
  {
    auto [start, len] = f.vector(root, 1, 4);
    if (len > 1024) fail("too many operator codes");
    for (uint32_t i = 0; i < len; ++i) {
      Flat::Table c = f.tableInVector(start, i);
      int32_t deprecated = f.scalar<int8_t>(c, 0, 0);
      int32_t builtin = f.scalar<int32_t>(c, 3, 0);
      // The code is stored in an old 8-bit field and a newer 32-bit one. Older files fill only the
      // first, and codes too large for it are in the second, so the larger value is the right one.
      codes.push_back(std::max(deprecated, builtin));
    }
  }

  auto [bufStart, bufCount] = f.vector(root, 4, 4);
  auto [sgStart, sgCount] = f.vector(root, 2, 4);
  // Tensor indexes count within a subgraph; with exactly one, a single tensor list serves the
  // whole model.
  if (sgCount != 1) fail("expected exactly one subgraph");
  Flat::Table sg = f.tableInVector(sgStart, 0);

  auto [tStart, tCount] = f.vector(sg, 0, 4);
  if (tCount > kMaxTensors) fail("too many tensors");
  m->tensors.resize(tCount);
  for (uint32_t i = 0; i < tCount; ++i) {
    Flat::Table t = f.tableInVector(tStart, i);
    TfliteTensor& out = m->tensors[i];
    out.shape = f.ints(t, 0);
    if (out.shape.size() > kMaxDims) fail("tensor has too many dimensions");
    int64_t count = 1;
    for (int32_t d : out.shape) {
      if (d < 0) fail("tensor has a negative dimension");
      // Cannot overflow: count is at most 2^28 before the step and d is below 2^31, so the product
      // stays under 2^59. A tensor without dimensions counts as one element.
      count *= d;
      if (count > kMaxElements) fail("tensor too large");
    }
    switch (f.scalar<int8_t>(t, 1, 0)) {
      case 0:
        out.type = TensorType::Float32;
        break;
      case 1:
        out.type = TensorType::Float16;
        break;
      case 2:
        out.type = TensorType::Int32;
        break;
      default:
        out.type = TensorType::Other;
        break;
    }
    out.name = f.string(t, 3);
    uint32_t buffer = f.scalar<uint32_t>(t, 2, 0);
    // Index 0 is also the value for an absent field, so it is accepted even when the file has no
    // buffers, and the tensor simply has no data.
    if (buffer >= bufCount) {
      if (buffer != 0) fail("tensor refers to a missing buffer");
      continue;
    }
    Flat::Table b = f.tableInVector(bufStart, buffer);
    auto [dStart, dLen] = f.vector(b, 0, 1);
    const uint8_t* src = dLen ? f.at(dStart) : nullptr;
    uint64_t extOffset = f.scalar<uint64_t>(b, 1, 0);
    uint64_t extSize = f.scalar<uint64_t>(b, 2, 0);
    // Data may also lie outside the buffer table, at an offset from the start of the file. It is
    // used only when there is no inline data, and its range is checked by subtraction so that the
    // sum cannot wrap.
    if (!dLen && extOffset > 1 && extSize) {
      if (extOffset > f.size() || extSize > f.size() - extOffset) fail("buffer outside the file");
      src = f.at(static_cast<size_t>(extOffset));
      dLen = static_cast<uint32_t>(std::min<uint64_t>(extSize, std::numeric_limits<uint32_t>::max()));
    }
    // Empty data marks a tensor with no constant value in the file.
    if (!dLen) continue;
    size_t es = elementSize(out.type);
    // A Float16 tensor of shape 1×2×2×3 has 12 elements and so needs exactly 24 bytes. Users can
    // then index the data by shape without running past its end.
    if (es && uint64_t(dLen) != uint64_t(count) * es) fail("constant " + out.name + " has the wrong size");
    out.data.assign(src, src + dLen);
  }

  auto checkIndex = [&](int32_t idx, bool optional) {
    // Index -1 means an operator input that is left out, such as a bias; it is refused for
    // operator outputs and for the model's own inputs and outputs.
    if (idx == -1 && optional) return;
    if (idx < 0 || static_cast<uint32_t>(idx) >= tCount) fail("tensor index out of range");
  };
  m->inputs = f.ints(sg, 1);
  m->outputs = f.ints(sg, 2);
  for (int32_t i : m->inputs) checkIndex(i, false);
  for (int32_t i : m->outputs) checkIndex(i, false);

  auto [oStart, oCount] = f.vector(sg, 3, 4);
  if (oCount > kMaxOperators) fail("too many operators");
  m->operators.resize(oCount);
  for (uint32_t i = 0; i < oCount; ++i) {
    Flat::Table op = f.tableInVector(oStart, i);
    TfliteOperator& o = m->operators[i];
    uint32_t codeIndex = f.scalar<uint32_t>(op, 0, 0);
    if (codeIndex >= codes.size()) fail("operator code out of range");
    o.code = codes[codeIndex];
    o.inputs = f.ints(op, 1);
    o.outputs = f.ints(op, 2);
    for (int32_t idx : o.inputs) checkIndex(idx, true);
    for (int32_t idx : o.outputs) checkIndex(idx, false);
    readOptions(f, op, &o);
  }
}

}  // namespace

// Gives 1 for an empty shape and 0 when a dimension is 0. For parsed tensors the product is at
// most kMaxElements.
int64_t TfliteTensor::elementCount() const {
  int64_t n = 1;
  for (int32_t d : shape) n *= d;
  return n;
}

// On failure the model is emptied again, so no half-read tensors or operators remain. The error
// pointer may be null.
bool parseTflite(const std::vector<uint8_t>& bytes, TfliteModel* model, std::string* error) {
  *model = TfliteModel();
  try {
    parse(Flat(bytes.data(), bytes.size()), model);
    return true;
  } catch (const FormatError& e) {
    if (error) *error = e.what();
  } catch (const std::bad_alloc&) {
    if (error) *error = "out of memory";
  }
  *model = TfliteModel();
  return false;
}

bool loadTflite(const std::string& path, TfliteModel* model, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0);
  // tellg() gives -1 on failure, which the first test catches. The upper limit is 64 MiB, with
  // exactly 67108864 bytes still accepted.
  if (size < 0 || size > (64 << 20)) {
    if (error) *error = "unexpected size of " + path;
    return false;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // An empty file skips the read and is then refused by parse as too short.
  if (size && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  if (!parseTflite(bytes, model, error)) {
    // Relies on parseTflite having set the message whenever it returns false.
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

// Widens a half-precision value without loss, as a float has more exponent and mantissa bits.
float halfToFloat(uint16_t h) {
  uint32_t sign = uint32_t(h >> 15) << 31;
  uint32_t exp = (h >> 10) & 0x1f;
  uint32_t mant = h & 0x3ff;
  uint32_t bits;
  if (exp == 0) {
    if (mant == 0) {
      // Keeps the sign, so 0x8000 becomes -0.0.
      bits = sign;
    } else {
      // Subnormal: value = mant * 2^-24.
      float v = std::ldexp(static_cast<float>(mant), -24);
      return sign ? -v : v;
    }
  } else if (exp == 31) {
    // Infinity and NaN: the exponent becomes all ones and the mantissa bits are kept, so 0x7c00
    // gives 0x7f800000.
    bits = sign | 0x7f800000u | (mant << 13);
  } else {
    // The exponent bias changes from 15 to 127, hence 112, and the 10-bit mantissa moves to the
    // top of 23 bits, hence 13. For 0x3c00 the exponent 15 becomes 127, which is 1.0.
    bits = sign | ((exp + 112) << 23) | (mant << 13);
  }
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

}  // namespace lunobe::vision
