// The production log as a bench leaves it: a header once, one whole row per unit, fields quoted
// as RFC 4180 has them, under any file name.

#include "production/production_log.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fileio/utf8_path.h"
#include "tests/fileio/temporary_folder.h"

namespace servotune::production {
namespace {

using fileio::readBytes;
using fileio::TemporaryFolder;

UnitRecord unit(std::string servoName) {
  return {"2024-05-01T10:00:01+02:00", std::move(servoName), "2021/6/15", "V010105", "verified",
          {"travel", "inversion"}};
}

TEST(ProductionLog, StartsWithTheHeaderOnceAndAppendsWholeRows) {
  TemporaryFolder folder;
  const auto path = folder.path() / fileio::pathFromUtf8("Protokoll-Prüfstand-検査.csv");
  std::string error;
  for (const char* name : {"ST-3015", "ST,\"30\"\x1b"}) {
    std::optional<ProductionLog> log = ProductionLog::open(path, error);
    ASSERT_TRUE(log) << error;
    ASSERT_TRUE(log->append(unit(name), error)) << error;
  }
  EXPECT_EQ(readBytes(path),
            std::string(kProductionLogHeader) +
                "2024-05-01T10:00:01+02:00,ST-3015,2021/6/15,V010105,verified,travel;inversion\n"
                "2024-05-01T10:00:01+02:00,\"ST,\"\"30\"\"?\",2021/6/15,V010105,verified,"
                "travel;inversion\n");
}

}  // namespace
}  // namespace servotune::production
