// The tax report over 300 tax rows, one page each, bound, paginated and
// written into a PDF, against the same texts and bars drawn straight with
// QPainter into a QPdfWriter in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "db/Recordset.h"
#include "report/Report.h"
#include "report/Text.h"
#include "rptTax.h"

namespace {

// The report prints one page per row, so each PDF written here has 300 pages.
constexpr int kRows = 300;

// Both benchmarks write to this one path, each pass overwriting the last file; main deletes it
// once every run has finished.
std::filesystem::path Target() { return std::filesystem::temp_directory_path() / "levbench-report.pdf"; }

// 300 rows of the tax report's fields: every amount line filled, the
// names of residence and the explanation of negative amounts.
db::RecordsetPtr TaxRows() {
  // These Currency columns come after the five key and name columns. Each row gets one amount per
  // name, in this order, so the row layout follows this list.
  const std::vector<std::string> amounts = {"Secured", "Unsecured", "HOX", "Subventions", "DistributionTimberYieldTax",
                                            "DistributionPriorYearTax", "ReleasePriorYearTaxImpound",
                                            "SupplementalTax", "EducationalRevenueAugmentationFund",
                                            "PriorYearRestrictedMonie", "Total", "CommRedFunds", "SERAF",
                                            "RedevAgencyAssetLiquidation", "CollegeERAF", "EstExcessERAF"};
  std::vector<db::FieldMeta> fields;
  // Appends one field description. Fields must be added in the same order as the values pushed
  // into each row, or values land under the wrong names.
  auto add = [&](const std::string& name, db::DataType type) {
    db::FieldMeta meta;
    meta.name = name;
    meta.type = type;
    fields.push_back(meta);
  };
  add("TaxType", db::DataType::VarWChar);
  add("RES_COUNTY_ID", db::DataType::Integer);
  add("RES_SCHOOL_DISTRICT_ID", db::DataType::Integer);
  add("RESCOUNTYNAME", db::DataType::VarWChar);
  add("ResSchoolDistName", db::DataType::VarWChar);
  for (const std::string& amount : amounts) add(amount, db::DataType::Currency);
  add("Explanation", db::DataType::VarWChar);
  std::vector<std::vector<vb::Variant>> rows;
  for (int i = 0; i < kRows; ++i) {
    // Key and name values for row i; the district of residence id runs from 20000 to 20299.
    std::vector<vb::Variant> row = {vb::Variant("School District"), vb::Variant(1), vb::Variant(20000 + i),
                                    vb::Variant("Alder"), vb::Variant("District of Residence " + std::to_string(i))};
    for (std::size_t a = 0; a < amounts.size(); ++a)
      row.emplace_back(vb::Currency{(i - 150) * 12345670LL + static_cast<long long>(a) * 10000});
    // Odd rows carry an explanation and even rows an empty one, so pages are printed both with and
    // without it.
    row.push_back(vb::Variant(i % 2 ? "Negative amounts are refunds of taxes collected twice in the prior year." : ""));
    rows.push_back(std::move(row));
  }
  return db::Recordset::FromRows(std::move(fields), std::move(rows));
}

std::shared_ptr<report::Report> MakeReport() {
  std::shared_ptr<report::Report> rpt = report::Create<rptTax>();
  rpt->DataSource(TaxRows());
  return rpt;
}

void BM_Report_WritePdf(benchmark::State& state) {
  // The report and its rows are built once, before the loop, so only WritePdf is timed.
  auto rpt = MakeReport();
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    // The Scope lasts to the end of each iteration, so the counted CPU time covers the same work
    // as the wall time.
    const bench::CpuCounter::Scope counted(cpu);
    rpt->WritePdf(Target().string());
  }
}

// The same pages' texts, lines and bars, already placed, drawn straight.
void BM_Report_QPainterBaseline(benchmark::State& state) {
  // Pages are captured once, outside the loop, with every item already placed, so the baseline
  // times only drawing and writing, not layout.
  const std::vector<report::Page> pages = MakeReport()->Capture();
  bench::CpuCounter cpu(state);
  for (auto _ : state) {
    const bench::CpuCounter::Scope counted(cpu);
    // A new writer on each pass makes a fresh file, as WritePdf does.
    QPdfWriter writer(QString::fromStdString(Target().string()));
    writer.setResolution(1200);
    // Letter size, portrait, with no margins, so item positions count from the page corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    // Item coordinates are scaled at 1440 units per inch. At 1200 dpi the scale is 1200 / 1440 ≈
    // 0.833, so an item at left 1440 lands 1200 device units, one inch, from the edge.
    const double scale = writer.logicalDpiX() / 1440.0;
    painter.scale(scale, scale);
    for (std::size_t p = 0; p < pages.size(); ++p) {
      // The writer already has its first page open, so a new page is started only before the
      // second page and later ones.
      if (p) writer.newPage();
      for (const report::PrintedItem& item : pages[p].items) {
        if (item.kind == report::ControlKind::Shape) {
          painter.fillRect(QRectF(item.rect.left, item.rect.top, item.rect.width, item.rect.height), QColor(64, 0, 64));
        } else if (item.kind == report::ControlKind::Line) {
          // A line goes from the top-left corner of its rectangle to the bottom-right corner.
          painter.drawLine(QPointF(item.rect.left, item.rect.top), QPointF(item.rect.Right(), item.rect.Bottom()));
        } else if (!item.lines.empty()) {
          painter.setFont(report::detail::TwipsFont(item.font));
          for (std::size_t l = 0; l < item.lines.size(); ++l) {
            painter.drawText(QPointF(item.rect.left, item.lineTop + item.lineHeight * (static_cast<double>(l) + 0.8)),
                             QString::fromStdString(item.lines[l]));
          }
        }
      }
    }
  }
}

// Each benchmark runs for at least one second, and only the aggregate rows are printed.
BENCHMARK(BM_Report_QPainterBaseline)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);
BENCHMARK(BM_Report_WritePdf)->Unit(benchmark::kMillisecond)->MinTime(1.0)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform lets the benchmark run without a display, unless the caller has already
  // chosen a platform.
  if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  bench::Initialize(&argc, argv);
  // Pairs the two benchmarks under one label, so the reporter prints their ratio.
  bench::RatioReporter reporter({{"300 tax pages into a PDF", "BM_Report_WritePdf", "BM_Report_QPainterBaseline", 2.0}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Deletes the last PDF, so no file is left behind after the run.
  std::filesystem::remove(Target());
  return 0;
}
