/*
 * Routes a servo's parameter block to its family's decoder or encoder, after checking that the
 * family has a codec and that the span is long enough for the size blockBytes gives it. Decoding
 * fills the editor and the main form. Encoding overlays the editor's fields onto the caller's
 * block in place. For a family without a codec, decode and encode return false and leave the block
 * alone.
 */
#include "params/parameter_codec.h"

#include <stdexcept>

#include "params/legacy_codec.h"
#include "params/type3_codec.h"
#include "params/type4_codec.h"

namespace servotune::params {

using device::ServoFamily;

std::size_t blockBytes(ServoFamily family) {
  // Every family other than legacy gets the type-3 size, including type-4 and families without a
  // codec.
  return family == ServoFamily::Legacy ? legacy::kBlockBytes : type3::kBlockBytes;
}

bool hasCodec(ServoFamily family) {
  return family == ServoFamily::Type3 || family == ServoFamily::Type4 ||
         family == ServoFamily::Legacy;
}

namespace {

// True for the families that have a codec; a block too short for one is a caller's fault.
bool codecApplies(ServoFamily family, std::size_t blockSize) {
  if (!hasCodec(family))
    return false;
  // A short block throws instead of returning false, so a false result from decode or encode means
  // only that the family has no codec.
  if (blockSize < blockBytes(family))
    throw std::invalid_argument("parameter block too short for its family");
  return true;
}

}  // namespace

bool ParameterCodec::decode(ServoFamily family, std::span<const std::uint8_t> block) {
  if (!codecApplies(family, block.size()))
    return false;
  if (family == ServoFamily::Type3)
    decodeType3(block.data());
  else if (family == ServoFamily::Type4)
    decodeType4(block.data());
  else
    decodeLegacy(block.data());
  return true;
}

bool ParameterCodec::encode(ServoFamily family, std::span<std::uint8_t> block) const {
  if (!codecApplies(family, block.size()))
    return false;
  if (family == ServoFamily::Type3)
    encodeType3(editor_, MutableType3Block(block.data(), type3::kBlockBytes));
  else if (family == ServoFamily::Type4)
    encodeType4(editor_, MutableType4Block(block.data(), type4::kBlockBytes));
  else
    encodeLegacy(editor_, MutableLegacyBlock(block.data(), legacy::kBlockBytes));
  return true;
}

void ParameterCodec::decodeType3(const std::uint8_t* block) {
  // Only the type-3 decoder gets the production-date flag, and it uses the flag to enable the
  // Default and firmware buttons.
  params::decodeType3(Type3Block(block, type3::kBlockBytes), editor_, form_,
                      state_.productionDateOk);
}

void ParameterCodec::decodeType4(const std::uint8_t* block) {
  params::decodeType4(Type4Block(block, type4::kBlockBytes), editor_, form_);
}

void ParameterCodec::decodeLegacy(const std::uint8_t* block) {
  params::decodeLegacy(LegacyBlock(block, legacy::kBlockBytes), editor_, form_);
}

}  // namespace servotune::params
