#pragma once

// Names for the rows of TEST_P tables: a row is a struct whose `name` field says what the row
// shows, and that name becomes the last part of the test's name.

#include <gtest/gtest.h>

#include <string>

namespace test_support {

struct RowName {
    template <class Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace test_support
