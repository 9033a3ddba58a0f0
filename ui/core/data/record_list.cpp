/*
 * Converts between a Json array and a list of shared records, and compares or merges two versions
 * of a list so that unchanged records keep their pointers. Matching goes strictly by index, so
 * inserting a record at the front shifts the later ones away from their old partners. Where two
 * record lists meet, pointers are compared before contents.
 */
#include "record_list.h"

namespace lunobe {

RecordList RecordList::of(const Json& list) {
  std::vector<Record> out;
  if (!list.is_array()) return RecordList();
  out.reserve(list.size());
  for (const Json& v : list) out.push_back(makeRecord(v));
  return RecordList(std::move(out));
}

RecordList RecordList::of(const Json& list, const RecordList& previous) {
  std::vector<Record> out;
  if (!list.is_array()) return RecordList();
  out.reserve(list.size());
  // equals compares values, so a previous record holding 1 is kept for an incoming 1.0;
  // sharingWith compares packed bytes and treats those two as different.
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(i < previous.size() && previous[i].equals(list[i]) ? previous.record(i) : makeRecord(list[i]));
  return RecordList(std::move(out));
}

RecordList RecordList::sharingWith(const RecordList& previous) const {
  std::vector<Record> out = records_;
  for (size_t i = 0; i < out.size() && i < previous.size(); ++i)
    if (out[i] != previous.records_[i] && *out[i] == *previous.records_[i]) out[i] = previous.records_[i];
  return RecordList(std::move(out));
}

Json RecordList::toJson() const {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(records_.size());
  for (const Record& r : records_) out.push_back(r->toJson());
  return out;
}

bool RecordList::operator==(const RecordList& o) const {
  if (records_.size() != o.records_.size()) return false;
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i] != o.records_[i] && !(*records_[i] == *o.records_[i])) return false;
  return true;
}

bool RecordList::equals(const Json& list) const {
  if (!list.is_array() || list.size() != records_.size()) return false;
  for (size_t i = 0; i < records_.size(); ++i)
    if (!records_[i]->equals(list[i])) return false;
  return true;
}

}  // namespace lunobe
