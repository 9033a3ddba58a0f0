#pragma once
// A .tflite file read into plain structures: tensors with their shapes and
// constant data, and operators with the options the hand models use.
// Every offset of the FlatBuffer is checked, so a cut or hostile file is an
// error message, never a read outside the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace lunobe::vision {

enum class TensorType { Float32, Float16, Int32, Other };

// The builtin operator codes this reader knows by name.
enum class Op : int32_t {
  Add = 0,
  Concatenation = 2,
  Conv2D = 3,
  DepthwiseConv2D = 4,
  Dequantize = 6,
  FullyConnected = 9,
  Logistic = 14,
  MaxPool2D = 17,
  Reshape = 22,
  ResizeBilinear = 23,
  Pad = 34,
  Mean = 40,
  Prelu = 54,
};

enum class Padding { Same, Valid };
enum class Activation { None, Relu, ReluN1To1, Relu6, Other };

struct TfliteTensor {
  std::vector<int32_t> shape;
  TensorType type = TensorType::Other;
  std::string name;
  // Constant contents straight from the file (empty for activations).
  std::vector<uint8_t> data;

  int64_t elementCount() const;
};

struct TfliteOperator {
  int32_t code = -1;            // builtin operator code
  std::vector<int32_t> inputs;  // -1 = optional input left out
  std::vector<int32_t> outputs;
  // The union of options used by the supported ops; unset fields keep the
  // schema's defaults.
  Padding padding = Padding::Same;
  int32_t strideW = 1, strideH = 1;
  int32_t dilationW = 1, dilationH = 1;
  int32_t depthMultiplier = 1;
  int32_t filterW = 1, filterH = 1;
  Activation activation = Activation::None;
  int32_t axis = 0;
  bool keepDims = false;
  bool alignCorners = false;
  bool halfPixelCenters = false;
  bool keepNumDims = false;
};

struct TfliteModel {
  uint32_t version = 0;
  std::vector<TfliteTensor> tensors;
  std::vector<TfliteOperator> operators;
  std::vector<int32_t> inputs;
  std::vector<int32_t> outputs;
};

// Reads a model from its bytes. On failure returns false and sets error.
bool parseTflite(const std::vector<uint8_t>& bytes, TfliteModel* model, std::string* error);

// Reads a model file (at most 64 MiB).
bool loadTflite(const std::string& path, TfliteModel* model, std::string* error);

// IEEE half to float.
float halfToFloat(uint16_t h);

}  // namespace lunobe::vision
