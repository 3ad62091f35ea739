// The connection to a PostgreSQL register: what a server that cannot be
// reached is said as, and the values that go through it unchanged.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ledger/database.h"
#include "tests/ledger/register_locations.h"

namespace kelvane::ledger {
namespace {

struct UnreachableCase {
  std::string url;
  std::string said;  // a part of the sentence
};

// Nothing listens at these; the sentence names the server (never the
// password of the URL) and is one line.
TEST(PostgresqlConnection, AServerThatCannotBeReachedIsSaidWithoutItsPassword) {
  const std::vector<UnreachableCase> cases = {
      {"postgresql://kelvane:secret-pw@127.0.0.1:1/register",
       "台帳のサーバー（127.0.0.1:1）に接続できません（"},
      {"postgresql:///register?host=/nonexistent/kelvane&password=secret-pw",
       "台帳のサーバー（/nonexistent/kelvane:5432）に接続できません（"},
      {"postgresql://kelvane:secret-pw@[::1", "台帳の場所を PostgreSQL の接続先として読めません（"},
      {"host=127.0.0.1 port=1 password=secret-pw",
       "台帳のサーバー（127.0.0.1:1）に接続できません（"},
  };
  for (const auto& c : cases) {
    auto opened = openPostgresql(c.url);
    ASSERT_FALSE(opened) << c.url;
    const std::string& message = opened.message();
    EXPECT_NE(message.find(c.said), std::string::npos) << message;
    EXPECT_EQ(message.find("secret-pw"), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_TRUE(message.ends_with("）。")) << message;
  }
}

class DatabaseValues : public ::testing::TestWithParam<std::string> {};

// Bytes of every value (a PDF's), the widest whole numbers, NULL and
// Japanese text come back as they went in; a second row of the same key is
// a conflict worth retrying, a statement that is wrong is not.
TEST_P(DatabaseValues, GoThroughUnchanged) {
  if (!test::canTest(GetParam())) GTEST_SKIP() << "no " << GetParam() << " server here";
  const test::FreshRegister place(GetParam());
  auto connected = connect(place.location());
  ASSERT_TRUE(connected) << connected.message();
  Database& db = *connected.value();
  const std::string bytes = db.dialect() == "postgresql" ? "BYTEA" : "BLOB";
  ASSERT_TRUE(std::holds_alternative<std::vector<Row>>(
      db.query("CREATE TABLE t (k TEXT PRIMARY KEY, n BIGINT, m INTEGER, b " + bytes + ")", {})));

  std::string everyByte;
  for (int i = 0; i < 256; ++i) everyByte += static_cast<char>(i);
  const std::vector<Row> rows = {
      {std::string("見積 'Q2026-0001' \"第1版\""), std::numeric_limits<std::int64_t>::max(),
       std::int64_t{-2147483648LL}, Bytes{everyByte}},
      {std::string("空"), std::numeric_limits<std::int64_t>::min(), std::monostate{},
       Bytes{std::string()}},
      {std::string(""), std::monostate{}, std::int64_t{0}, std::monostate{}},
  };
  for (const Row& row : rows) {
    auto inserted = db.query("INSERT INTO t (k, n, m, b) VALUES ($1, $2, $3, $4)", row);
    ASSERT_TRUE(std::holds_alternative<std::vector<Row>>(inserted))
        << std::get<DatabaseError>(inserted).message;
  }
  for (const Row& row : rows) {
    auto read = db.query("SELECT k, n, m, b FROM t WHERE k = $1", {row[0]});
    ASSERT_TRUE(std::holds_alternative<std::vector<Row>>(read))
        << std::get<DatabaseError>(read).message;
    EXPECT_EQ(std::get<std::vector<Row>>(read), std::vector<Row>{row});
  }

  auto again = db.query("INSERT INTO t (k) VALUES ($1)", {std::string("空")});
  ASSERT_TRUE(std::holds_alternative<DatabaseError>(again));
  EXPECT_TRUE(std::get<DatabaseError>(again).conflict);
  auto wrong = db.query("SELECT nothing FROM t", {});
  ASSERT_TRUE(std::holds_alternative<DatabaseError>(wrong));
  EXPECT_FALSE(std::get<DatabaseError>(wrong).conflict);
  EXPECT_TRUE(std::get<DatabaseError>(wrong).message.ends_with("。"));
}

INSTANTIATE_TEST_SUITE_P(Registers, DatabaseValues, ::testing::ValuesIn(test::registerKinds()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kelvane::ledger
