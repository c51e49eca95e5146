/*
 * Builds the program payloads before masking. Each payload puts down its fixed bytes, and fill
 * covers the rest from the caller's RandomBytes, so the order of calls decides which random bytes
 * each payload gets. masked combines a payload with a mask byte by byte.
 */
#include "firmware/payloads.h"

#include <algorithm>

#include "firmware/package_format.h"

namespace servotune::firmware {

namespace {
void fill(BootPayload& payload, std::size_t from, RandomBytes& random) {
  for (std::size_t i = from; i < payload.size(); ++i)
    payload[i] = random.next();
}
}  // namespace

BootPayload challengePayload(RandomBytes& random) {
  BootPayload payload{};
  fill(payload, 0, random);
  return payload;
}

BootPayload erasePayload(const EraseBytes& bytes, RandomBytes& random) {
  BootPayload payload{};
  payload[0] = device::kBootEraseMark;
  payload[1] = bytes[0];
  payload[2] = bytes[1];
  fill(payload, 3, random);
  return payload;
}

RecordPayload recordPayload(std::span<const std::uint8_t> pairs, RandomBytes& random) {
  std::array<std::uint8_t, kRecordAreaBytes> area;
  area.fill(kRecordAreaBlank);
  area[0] = device::kBootRecordMark;
  // Pairs beyond the 63 that fit beside the mark are dropped, so the area is never overrun.
  const std::size_t kept = std::min(pairs.size(), area.size() - 1);
  std::copy_n(pairs.begin(), kept, area.begin() + 1);
  // Mark, then head, then data: with a count of 16 the record's checksum sits at 1 + 4 + 16 = 21.
  // If that lies past the area, the expected checksum is the blank 0xFF.
  const std::size_t afterData = 1 + kRecordHeadBytes + area[1];
  RecordPayload record{};
  record.checksum = afterData < area.size() ? area[afterData] : kRecordAreaBlank;
  std::copy_n(area.begin(), record.payload.size(), record.payload.begin());
  // Filler overwrites the checksum and everything after the data, but only within the payload's
  // length.
  if (afterData < record.payload.size())
    fill(record.payload, afterData, random);
  return record;
}

BootPayload masked(const BootPayload& payload, const BootPayload& mask) {
  BootPayload out{};
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = payload[i] ^ mask[i];
  return out;
}

}  // namespace servotune::firmware
