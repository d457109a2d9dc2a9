#pragma once

// Names for the rows of TEST_P tables. A row is a struct whose `name` field says what the row
// shows; that name becomes the last part of the test's name, and gtest's failure messages
// ("where GetParam() = ...") print it instead of the row's bytes:
//
//   namespace {
//   using test_support::PrintTo;
//   struct SizeRow { const char* name; ... };
//   ...
//   INSTANTIATE_TEST_SUITE_P(Sizes, SizeTest, testing::ValuesIn(kRows), test_support::RowName());
//
// gtest finds PrintTo through the row's namespace, hence the using-declaration beside the rows.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace test_support {

template <class Row>
concept NamedRow = requires(const Row& row) {
    std::string_view(row.name);
};

template <class Value>
concept Streamable = requires(std::ostream& out, const Value& value) {
    out << value;
};

struct RowName {
    template <NamedRow Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

// A value that has its own operator<< keeps printing through it.
template <NamedRow Row>
requires(!Streamable<Row>) void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

}  // namespace test_support
