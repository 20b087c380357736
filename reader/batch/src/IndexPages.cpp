/*
 * Builds one HTML page per image area. Each page lists every cut-out of that area across the input
 * files, with two comment boxes per row and a script that collects file names and comments.
 * pageRows chooses the input files and per-image area numbers. indexPageLines assembles the page
 * lines. writeIndexPage writes those lines in CP932 to index_NNN.html in the cut-out folder.
 */
#include "omr/reader/IndexPages.h"

#include <cstdio>

#include "omr/platform/Files.h"
#include "omr/reader/PathNames.h"

namespace omr::reader {
namespace {

std::string threeDigits(int number) {
  char text[16];
  // Pads to at least three digits: 7 gives "007", and 1234 stays "1234".
  std::snprintf(text, sizeof text, "%03d", number);
  return text;
}

struct PageRow {
  std::string file;  // the input image the cut-out was made from
  int area;          // the area number within that image's layout
};

std::vector<PageRow> pageRows(const IndexPageRun& run, int area) {
  std::vector<PageRow> rows;
  const auto count = static_cast<int>(run.inputFiles.size());
  if (!run.twoSided) {
    for (const std::string& file : run.inputFiles) rows.push_back({file, area});
    return rows;
  }
  // Two-sided inputs alternate front and back. Areas below frontImageAreaCount come from fronts,
  // and the other areas come from backs, renumbered from 0. For example, with 3 front areas, area
  // 4 and files a, b, c, d, the rows are (b, 1) and (d, 1).
  const bool front = area < run.frontImageAreaCount;
  // Only whole sheets count: with an odd file count, the last file gives no row.
  for (int sheet = 1; 2 * sheet <= count; ++sheet) {
    const std::string& file = run.inputFiles[static_cast<std::size_t>(front ? 2 * sheet - 2 : 2 * sheet - 1)];
    rows.push_back({file, front ? area : area - run.frontImageAreaCount});
  }
  return rows;
}

}  // namespace

std::string indexPagePath(const IndexPageRun& run, int area) {
  return withTrailingBackslash(run.cutOutFolder) + "index_" + threeDigits(area) + ".html";
}

std::vector<std::string> indexPageLines(const IndexPageRun& run, int area) {
  const std::string number = threeDigits(area);
  std::vector<std::string> lines = {
      R"html(<html><head><meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)html",
      "<title>index_" + number + "</title></head><body>",
      "<script type=text/javascript>",
      "function output(){",
      R"html(var all1 = document.getElementsByName("in1");var all2 = document.getElementsByName("in2");var result = ""; )html",
      R"html(for (i=0; i < all1.length; i++){result += document.getElementById("tab").rows[i+1].cells[1].innerHTML + ", " + all1[i].value + ", " + all2[i].value + "<br/>"; })html",
      R"html(document.getElementById("out").innerHTML = result;})html",
      "</script>",
      "",
      "<table id=tab cellpadding=1 cellspacing=0 border=1>",
      "<th><td>ファイル名</td><td>コメント1</td><td>コメント2</td></th>",
  };
  // Each row's image path is relative: it names the file's output stem, "_", and the three-digit
  // area number within that image.
  for (const PageRow& row : pageRows(run, area)) {
    lines.push_back("<tr>");
    lines.push_back("<td valign=top><img src=\"" + outputStemOf(run.outputStems, row.file) + "_" + threeDigits(row.area) +
                    ".jpg\"/></td>");
    // output() reads this second cell of rows[i+1], skipping the header row, next to the i-th in1
    // and in2 values. Reordering the cells or rows would break the collected list.
    lines.push_back("<td valign=top>" + displayName(row.file) + "</td>");
    lines.push_back("<td valign=top><form><input type=text name=in1></form></td>");
    lines.push_back("<td valign=top><form><input type=text name=in2></form></td>");
    lines.push_back("</tr>");
    lines.push_back("");
  }
  lines.push_back("</table>");
  lines.push_back(R"html(<form><input type="button" value="コメント一覧表示" onclick="output()"><br/></form>)html");
  lines.push_back("<div id=out></div>");
  lines.push_back("</body></html>");
  return lines;
}

platform::Status writeIndexPage(const IndexPageRun& run, int area) {
  // The path and the lines are built from the same run and area, so the page name always matches
  // its title number.
  return platform::writeCp932Lines(indexPagePath(run, area), indexPageLines(run, area));
}

}  // namespace omr::reader
