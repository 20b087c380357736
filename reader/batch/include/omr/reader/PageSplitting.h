#pragma once
// Scanners deliver a class as one PDF or one multi-page TIFF. Before a run such a file is split
// into one lossless page file per page, "NAME-p001.tif", "NAME-p002.tif", ... in a pages folder
// (".jpg" for a PDF page stored as a JPEG, kept as it is), each carrying its page's resolution,
// and the pages take the file's place in the run. The page files stay: cut-outs, return images
// and the viewer point at them. TIFF pages (G4 when bilevel) rather than PNG: splitting must cost
// little next to reading the pages, and PNG compression of a full page costs more than its reading.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "omr/platform/Result.h"
#include "omr/reader/ImageToolCommands.h"
#include "omr/reader/OutputStems.h"

namespace omr::reader {

// A PDF (by its extension or its content), or a TIFF of more than one page.
bool isMultiPageInput(const std::string& file);

// The pages folder of a multi-page input: "BASE-pages", where BASE is the run's output base when
// one is given, else the input itself without its extension (beside it).
std::filesystem::path pagesFolderFor(const std::string& file, const std::string& outputBase);

// Writes the page files of one input into pagesFolder (created when missing) and returns them
// in page order. PDFs go through the extractor (pdfimages), one page file per page from the
// page's first image, at the resolution it has on the page; a PDF page without an image has no
// file. A TIFF's pages are written as single-page TIFFs with their own resolution. An Error names
// what failed. The page files are named after `pageName`, the input's base name when empty.
platform::Result<std::vector<std::string>> splitIntoPages(const std::string& file,
                                                          const std::filesystem::path& pagesFolder,
                                                          const ImageToolCommands& tools,
                                                          std::string pageName = {});

// The run's list with every multi-page input replaced by its pages. `announce` is called with
// each input before it is split (a status line). An Error names the input that failed.
platform::Result<std::vector<std::string>> expandMultiPageInputs(const std::vector<std::string>& files,
                                                                 const std::string& outputBase,
                                                                 const ImageToolCommands& tools,
                                                                 const std::function<void(const std::string&)>& announce = {});

}  // namespace omr::reader
