#pragma once
// A list of records whose versions share the records they have in common.
// Each record is an immutable value held by pointer: a new version of a list
// of ten thousand that changes one record copies pointers, compares pointers,
// and every record stays in memory once however many versions are alive.
#include <iterator>
#include <memory>
#include <vector>

#include "json.h"
#include "record_value.h"

namespace lunobe {

class RecordList {
 public:
  // Iterates the records as values.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RecordValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const RecordValue*;
    using reference = const RecordValue&;
    const_iterator() = default;
    explicit const_iterator(std::vector<Record>::const_iterator it) : it_(it) {}
    const RecordValue& operator*() const { return **it_; }
    const RecordValue* operator->() const { return it_->get(); }
    const_iterator& operator++() {
      ++it_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(it_++); }
    bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    bool operator!=(const const_iterator& o) const { return it_ != o.it_; }

   private:
    std::vector<Record>::const_iterator it_;
  };

  RecordList() = default;
  explicit RecordList(std::vector<Record> records) : records_(std::move(records)) {}
  // The elements of a list, each a record of its own; nothing from a value
  // that is not a list.
  static RecordList of(const Json& list);
  // The same, keeping the records of `previous` that are equal at the same place.
  static RecordList of(const Json& list, const RecordList& previous);

  // This list with the records of `previous` that are packed alike at the
  // same place in their stead.
  RecordList sharingWith(const RecordList& previous) const;

  // The list as one value (a copy of every record).
  Json toJson() const;

  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const RecordValue& operator[](size_t i) const { return *records_[i]; }
  const Record& record(size_t i) const { return records_[i]; }
  const std::vector<Record>& records() const { return records_; }
  const_iterator begin() const { return const_iterator(records_.begin()); }
  const_iterator end() const { return const_iterator(records_.end()); }

  // Equal when, place by place, the records are the same or equal values.
  bool operator==(const RecordList& o) const;
  // The same against a list value.
  bool equals(const Json& list) const;

 private:
  std::vector<Record> records_;
};

using SharedRecords = std::shared_ptr<const RecordList>;

}  // namespace lunobe
