// A list filled row by row inside CListCtrl::Filling: the list answers as it does without one
// after every call, and its widget is told of the rows once, never left behind by what it shows.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTreeView>
#include <functional>
#include <string>
#include <vector>

#include "framework/list_ctrl.h"
#include "tests/framework/framework_fixture.h"
#include "tests/support/row_name.h"

namespace {

using namespace framework;
using framework_test::FrameworkTest;
using framework_test::Utf8;

// Sorting lets the name decide whether a new row lands after the shown rows, among those kept back
// or before both, which is how the steps below choose their case.
constexpr std::uint32_t kSortedReport = LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SORTASCENDING;

// The rows as a view knows them: built from the notices the model sends, each time reading
// only the rows and cells a notice names, as a view does.
class SeenRows {
  public:
    // Copies the rows the model holds now and follows its notices from then on, so it has to be
    // made before the changes under test. The lambdas capture this and are disconnected when
    // m_context is destroyed; as a QObject can't be copied, neither can the object they point to.
    explicit SeenRows(const QAbstractItemModel* model) : m_model(model) {
        for (int row = 0; row < model->rowCount(); ++row) {
            m_rows.push_back(CellsOf(row));
        }
        QObject::connect(model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             // Notices give final row numbers, so inserting in ascending order
                             // puts each row at its own place.
                             for (int row = first; row <= last; ++row) {
                                 m_rows.insert(m_rows.begin() + row, CellsOf(row));
                             }
                         });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
                         });
        QObject::connect(model, &QAbstractItemModel::columnsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             for (auto& cells : m_rows) {
                                 // New cells start empty without asking the model, and existing
                                 // cells move right. For "e", "t", "" a column at 1 gives "e", "",
                                 // "t", "", which Rows joins as "e||t".
                                 cells.insert(cells.begin() + first,
                                              static_cast<std::size_t>(last - first + 1),
                                              std::string());
                             }
                         });
        QObject::connect(
            model, &QAbstractItemModel::dataChanged, &m_context,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    for (int c = topLeft.column(); c <= bottomRight.column(); ++c) {
                        m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
                            TextAt(row, c);
                    }
                }
            });
    }

    // The first three cells of each row, joined as ListFillingTest::Rows joins them.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& cells : m_rows) {
            rows.push_back(cells.at(0) + "|" + cells.at(1) + "|" + cells.at(2));
        }
        return rows;
    }

  private:
    std::string TextAt(int row, int column) const {
        return m_model->data(m_model->index(row, column)).toString().toStdString();
    }
    std::vector<std::string> CellsOf(int row) const {
        std::vector<std::string> cells;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            cells.push_back(TextAt(row, column));
        }
        return cells;
    }

    const QAbstractItemModel* m_model;
    std::vector<std::vector<std::string>> m_rows;
    QObject m_context;
};

class ListFillingTest : public FrameworkTest {
  protected:
    ListFillingTest() {
        m_list.Create(kSortedReport, nullptr);
        m_list.InsertColumn(0, u"Name");
        m_list.InsertColumn(1, u"Time");
        m_list.InsertColumn(2, u"Size");
        m_list.Widget()->resize(300, 300);
        m_list.Widget()->show();
        // Fetched before a filling starts, because calling Widget() during one makes the list hand
        // its rows over, and the tests must be able to watch the model without causing that.
        m_model = m_list.Widget()->model();
    }

    // Every row's texts, as the list gives them.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            rows.push_back(Utf8(m_list.GetItemText(i, 0)) + "|" + Utf8(m_list.GetItemText(i, 1)) +
                           "|" + Utf8(m_list.GetItemText(i, 2)));
        }
        return rows;
    }

    CListCtrl m_list;
    const QAbstractItemModel* m_model = nullptr;
};

TEST_F(ListFillingTest, TheListAnswersAfterEveryRowAndTheWidgetHearsOnce) {
    const SeenRows seen(m_model);
    QSignalSpy inserted(m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    {
        // The rows are handed over when filling goes out of scope, so the inner braces decide when
        // the widget hears of them.
        const CListCtrl::Filling filling(m_list);
        for (int i = 0; i < 300; ++i) {
            // Two letters count in base 26: row 0 is "fileAa", row 27 "fileBb" and row 299
            // "fileLn". The names rise, so in the sorted list each is appended and index equals i.
            const std::u16string name =
                u"file" + std::u16string(1, u'A' + i / 26 % 26) + std::u16string(1, u'a' + i % 26);
            const int index = m_list.InsertItem(i, name, 0);
            ASSERT_EQ(index, i);
            ASSERT_EQ(m_list.GetItemCount(), i + 1);
            ASSERT_TRUE(m_list.SetItemText(index, 2, u"0b"));
            ASSERT_EQ(m_list.GetItemText(index, 0), name);
            ASSERT_EQ(Utf8(m_list.GetItemText(index, 2)), "0b");
            ASSERT_EQ(m_list.GetItemImage(index), 0);
        }
        EXPECT_EQ(inserted.count(), 0);
    }
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 299);
    // The rows' texts came with the rows: no cell of them changed afterwards.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(seen.Rows(), Rows());
}

// Each step is taken inside a filling, on a list that holds rows "b" and "d" shown before it;
// the model tester checks every notice the widget gets against what the model then gives.
struct FillingStep {
    const char* name;
    std::function<void(CListCtrl&)> step;
    // Texts of the first three columns after the step, before the test adds "z".
    std::vector<std::string> rows;
    int cellNotices;  // dataChanged the step sends: one per text set on a shown row
};

using test_support::PrintTo;

class FillingStepTest : public ListFillingTest,
                        public ::testing::WithParamInterface<FillingStep> {};

TEST_P(FillingStepTest, TheWidgetSeesWhatTheListHolds) {
    m_list.InsertItem(0, u"b", 0);
    m_list.InsertItem(0, u"d", 0);
    // Made after "b" and "d" exist, so the tester and seen both start from two shown rows. The
    // tester takes a non-const model, and in Fatal mode an inconsistent notice ends the process.
    QAbstractItemModelTester tester(const_cast<QAbstractItemModel*>(m_model),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    const SeenRows seen(m_model);
    QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
    {
        const CListCtrl::Filling filling(m_list);
        GetParam().step(m_list);
        // Counted before Widget() is called, so that notices sent by the handover can't mix with
        // those of the step itself.
        EXPECT_EQ(changed.count(), GetParam().cellNotices);
        EXPECT_EQ(Rows(), GetParam().rows);
        // Whatever reaches the widget finds the list's rows there.
        m_list.Widget();
        EXPECT_EQ(seen.Rows(), GetParam().rows);
        // A row added after the handover still has to reach the widget by the end of the filling.
        // "z" sorts after the names used in the steps, so it is expected last.
        m_list.InsertItem(0, u"z", 0);
    }
    std::vector<std::string> rows = GetParam().rows;
    rows.push_back("z||");
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(seen.Rows(), rows);
}

const FillingStep kFillingSteps[] = {
    {"AppendsAndTheirTexts",
     [](CListCtrl& list) {
         list.SetItemText(list.InsertItem(0, u"e", 0), 1, u"02/04/15");
         list.SetItemText(list.InsertItem(0, u"f", 0), 2, u"1k");
     },
     {"b||", "d||", "e|02/04/15|", "f||1k"},
     0},
    {"TextOfAShownRow",
     [](CListCtrl& list) { list.SetItemText(0, 2, u"5b"); },
     {"b||5b", "d||"},
     1},
    {"RowBeforeTheShownRows",
     [](CListCtrl& list) {
         list.InsertItem(0, u"e", 0);
         // "a" belongs before "b", a row already shown, while "e" is still waiting; appending to
         // the shown rows isn't enough here.
         list.InsertItem(0, u"a", 0);
         list.InsertItem(0, u"f", 0);
     },
     {"a||", "b||", "d||", "e||", "f||"},
     0},
    {"RowAmongTheKeptRows",
     [](CListCtrl& list) {
         list.InsertItem(0, u"e", 0);
         list.InsertItem(0, u"g", 0);
         // InsertItem returns 3 for "f", between "e" at 2 and "g", which moves to 4. The text has
         // to go to that place although the widget hasn't been told of either neighbour.
         list.SetItemText(list.InsertItem(0, u"f", 0), 2, u"3b");
     },
     {"b||", "d||", "e||", "f||3b", "g||"},
     0},
    {"DeletedKeptRow",
     [](CListCtrl& list) {
         list.InsertItem(0, u"e", 0);
         list.InsertItem(0, u"f", 0);
         // Row 2 is "e", added in this filling, so "f" moves up from 3 to 2.
         list.DeleteItem(2);
     },
     {"b||", "d||", "f||"},
     0},
    {"AllDeleted",
     [](CListCtrl& list) {
         list.InsertItem(0, u"e", 0);
         // Takes the shown rows and the kept one alike, so "c" starts again at row 0.
         list.DeleteAllItems();
         list.InsertItem(0, u"c", 0);
     },
     {"c||"},
     0},
    {"ColumnInserted",
     [](CListCtrl& list) {
         list.SetItemText(list.InsertItem(0, u"e", 0), 1, u"t");
         // The text set in column 1 moves to column 2 and leaves an empty cell in its place.
         list.InsertColumn(1, u"More");
     },
     {"b||", "d||", "e||t"},
     0},
    {"SelectionOfAKeptRow",
     [](CListCtrl& list) {
         list.SetItemState(list.InsertItem(0, u"e", 0), LVIS_SELECTED, LVIS_SELECTED);
         // "e" is row 2, after "b" and "d". The step makes no assertion of its own: a lost
         // selection adds an extra row, and the test's comparison of rows then fails.
         if (list.GetNextItem(-1, LVNI_SELECTED) != 2) {
             list.InsertItem(0, u"selection lost", 0);
         }
     },
     {"b||", "d||", "e||"},
     0},
};

INSTANTIATE_TEST_SUITE_P(Steps, FillingStepTest, ::testing::ValuesIn(kFillingSteps),
                         test_support::RowName());

}  // namespace
