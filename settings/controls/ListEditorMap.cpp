/*
 * Keeps one process-wide vector with a record per list, each an array of editor pointers indexed
 * by column. Lookups search by list pointer, binding adds a record when the list has none, and
 * records without an editor are erased after each change. The pointers are not owned, so an editor
 * has to be forgotten before it is destroyed.
 */
#include "settings/controls/ListEditorMap.h"

#include <algorithm>
#include <array>
#include <vector>

namespace prefsmith {

namespace {

struct ListEditors {
    const QTableWidget* list;
    std::array<ListCellEditing*, ListEditorMap::columnLimit> columns{};

    bool empty() const {
        return std::ranges::all_of(columns, [](const ListCellEditing* e) { return e == nullptr; });
    }
};

std::vector<ListEditors>& allLists() {
    static std::vector<ListEditors> lists;
    return lists;
}

// The result points into the vector, so adding or erasing a record can invalidate it.
ListEditors* recordOf(const QTableWidget* list) {
    std::vector<ListEditors>& lists = allLists();
    const auto found = std::ranges::find(lists, list, &ListEditors::list);
    return found == lists.end() ? nullptr : &*found;
}

bool inRange(int column) {
    return column >= 0 && column < ListEditorMap::columnLimit;
}

void dropEmptyRecords() {
    std::erase_if(allLists(), [](const ListEditors& record) { return record.empty(); });
}

}  // namespace

ListCellEditing* ListEditorMap::editor(const QTableWidget* list, int column) {
    const ListEditors* record = inRange(column) ? recordOf(list) : nullptr;
    return record == nullptr ? nullptr : record->columns[static_cast<std::size_t>(column)];
}

void ListEditorMap::bind(const QTableWidget* list, ListCellEditing* editing, int column) {
    if (list == nullptr || !inRange(column)) {
        return;
    }
    ListEditors* record = recordOf(list);
    if (record == nullptr) {
        record = &allLists().emplace_back(ListEditors{.list = list});
    }
    record->columns[static_cast<std::size_t>(column)] = editing;
    // Binding null is how unbind clears a slot; a record that is empty after that, even one added
    // just above, goes away here.
    dropEmptyRecords();
}

void ListEditorMap::unbind(const QTableWidget* list, int column) {
    bind(list, nullptr, column);
}

void ListEditorMap::forget(const ListCellEditing* editing) {
    for (ListEditors& record : allLists()) {
        std::ranges::replace(record.columns, editing, nullptr);
    }
    dropEmptyRecords();
}

}  // namespace prefsmith
