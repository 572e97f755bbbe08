#include "ExportCopy.h"

#include "db/Catalog.h"
#include "db/Recordset.h"
#include "vb/Conversions.h"

using vb::Variant;

namespace exportcopy {

std::string ForTable(std::string condition, const std::string& sqlTable) {
  for (std::size_t at; (at = condition.find(kTableToken)) != std::string::npos;)
    condition.replace(at, std::string_view(kTableToken).size(), sqlTable);
  return condition;
}

void DropTablesAndViews(db::Connection& copy, const std::vector<std::string>& tables,
                        const std::vector<std::string>& views) {
  std::vector<std::string> drops;
  for (const std::string& t : tables) drops.push_back("DROP TABLE " + db::catalog::RequireSqlName(copy, t));
  for (const std::string& v : views) drops.push_back("DROP VIEW " + db::catalog::RequireSqlName(copy, v));
  db::Transaction trans(copy);
  for (const std::string& drop : drops) copy.Execute(drop);
  trans.Commit();
}

void KeepOnly(db::Connection& copy, const std::string& name, const std::string& kept) {
  const std::string table = db::catalog::RequireSqlName(copy, name);
  const std::string keptHere = ForTable(kept, table);
  // A table keeps a small part of its rows. Deleting the others one by one
  // costs an index update per row; emptying the table at once and putting
  // the kept rows back costs little. That holds the rows as they were (the
  // values, typeless in between, come back unchanged, rowids included) where
  // nothing else sees the deletes: no trigger, no foreign key, and a rowid
  // by that name.
  const db::RecordsetPtr shape = db::Recordset::Query(
      "SELECT (SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = ?1 COLLATE NOCASE) + "
      "(SELECT foreign_keys FROM pragma_foreign_keys) + "
      "(SELECT count(*) FROM pragma_table_list(?1) WHERE schema = 'main' AND name = ?1 COLLATE NOCASE AND wr <> 0) + "
      "(SELECT count(*) FROM pragma_table_xinfo(?1) WHERE name = 'rowid' COLLATE NOCASE) AS others, "
      "(SELECT group_concat(quote(name), ', ') FROM pragma_table_xinfo(?1) WHERE hidden = 0) AS columns",
      copy.shared_from_this(), {Variant(name)});
  if (vb::CDbl(shape->Value("others")) != 0 || shape->Value("columns").IsNull()) {
    copy.Execute("Delete from " + table + " where NOT (" + keptHere + " )");
    return;
  }
  std::string columns, typeless;
  const db::RecordsetPtr list =
      db::Recordset::Query("SELECT name FROM pragma_table_xinfo(?) WHERE hidden = 0 ORDER BY cid",
                           copy.shared_from_this(), {Variant(name)});
  for (int i = 0; !list->Eof(); list->MoveNext(), ++i) {
    columns += ", " + db::QuoteName(vb::TextOf(list->Value(0)));
    typeless += ", c" + std::to_string(i);
  }
  db::Transaction trans(copy);
  copy.Execute("DROP TABLE IF EXISTS temp.lev_kept");
  copy.Execute("CREATE TABLE temp.lev_kept (lev_rowid" + typeless + ")");
  copy.Execute("INSERT INTO temp.lev_kept SELECT rowid" + columns + " FROM " + table + " WHERE (" + keptHere + " )");
  copy.Execute("DELETE FROM " + table);
  copy.Execute("INSERT INTO " + table + " (rowid" + columns + ") SELECT * FROM temp.lev_kept");
  copy.Execute("DROP TABLE temp.lev_kept");
  trans.Commit();
}

void DeleteRowsWhere(db::Connection& copy, const std::string& name, const std::string& condition) {
  const std::string table = db::catalog::RequireSqlName(copy, name);
  copy.Execute("Delete from " + table + " where (" + ForTable(condition, table) + " )");
}

void DeleteOtherPeriodOrCountyRows(db::Connection& copy, const std::string& name, std::int32_t period,
                                   std::int32_t county) {
  copy.Execute("Delete from " + db::catalog::RequireSqlName(copy, name) + " where period_id <> ? or  COUNTY_ID <> ?",
               {Variant(period), Variant(county)});
}

long long MoveCharterAdaRows(db::Connection& copy, const Variant& toDistrict, std::int32_t county,
                             std::int32_t district, const Variant& school) {
  return copy.Execute("Update " + db::catalog::RequireSqlName(copy, "cs_ba") +
                          " set school_district_id = ? where county_id=? and school_district_id=? and school_id =?",
                      {toDistrict, Variant(county), Variant(district), school});
}

}  // namespace exportcopy
