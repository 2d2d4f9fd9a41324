/*
 * Links coded shooting values to string resources in both directions. Each table pairs a row array
 * with the value that ends it, and the lookups walk the rows until they meet that value. Texts are
 * fetched from the current resource library at each call and not kept here.
 */
#include "imaging/ShootingInfoTables.h"

#include "platform/resources/ResourceLibrary.h"

namespace {

// Exif and camera tables share strings under different values: 5129 stands for 100 here and for 4
// in the camera rows. A code must therefore be looked up in the table of its own source.
const ValueTableRow kExifExposureProgramRows[] = {
    {5065, 0},   {5066, 1},   {5067, 2},   {5068, 3},   {5069, 4},   {5070, 5},   {5071, 6},
    {5072, 7},   {5073, 8},   {5129, 100}, {5130, 101}, {5132, 102}, {5133, 103}, {5134, 104},
    {5135, 105}, {5136, 106}, {5139, 107}, {5140, 108}, {0, -1}};
const ValueTableRow kExifMeteringModeRows[] = {{5074, 0}, {5075, 1}, {5076, 2},   {5077, 3}, {5078, 4},
                                               {5079, 5}, {5080, 6}, {5122, 100}, {0, -1}};
const ValueTableRow kExifLightSourceRows[] = {
    {5081, 0},   {5082, 1},   {5083, 2},   {5084, 3},   {5085, 17},  {5086, 18},  {5087, 19},  {5088, 20},
    {5089, 21},  {5090, 22},  {5141, 100}, {5143, 101}, {5146, 102}, {5147, 103}, {5148, 104}, {5149, 105},
    {5150, 106}, {5151, 107}, {5152, 108}, {5153, 109}, {5154, 110}, {0, -1}};
const ValueTableRow kExifFlashRows[] = {
    {5091, 0},  {5092, 1},  {5093, 5},  {5094, 7},  {5095, 9},  {5096, 13}, {5097, 15}, {5098, 16},
    {5099, 21}, {5100, 25}, {5101, 29}, {5102, 31}, {5103, 32}, {5104, 65}, {5105, 69}, {5106, 71},
    {5107, 73}, {5108, 77}, {5109, 79}, {5110, 89}, {5111, 93}, {5112, 95}, {0, -1}};
const ValueTableRow kCameraExposureProgramRows[] = {
    {5125, 0},  {5126, 1},  {5127, 2},  {5128, 3},  {5129, 4},  {5130, 5},  {5131, 6},  {5132, 7},
    {5133, 8},  {5134, 9},  {5135, 10}, {5136, 11}, {5137, 12}, {5138, 13}, {5139, 14}, {5140, 15}, {0, -1}};
const ValueTableRow kCameraMeteringModeRows[] = {{5121, 1}, {5122, 3}, {5123, 4}, {5124, 5}, {0, -1}};
// -1 and -2 are real values here, so the end row carries -99; ending at -1 would cut off the last
// two strings.
const ValueTableRow kCameraLightSourceRows[] = {
    {5141, 0},  {5142, 1},  {5143, 2},  {5144, 3},  {5145, 4},  {5146, 5},  {5147, 6},  {5148, 8},
    {5149, 9},  {5150, 10}, {5151, 11}, {5152, 12}, {5153, -1}, {5154, -2}, {0, -99}};
const ValueTableRow kCameraFlashRows[] = {{5155, 0},  {5156, 1},  {5157, 9},  {5158, 16}, {5159, 21}, {5160, 25},
                                          {5161, 32}, {5162, 65}, {5163, 73}, {5164, 89}, {0, -1}};

}  // namespace

// The terminator given here must equal the value in the array's last row, or the walk runs past
// its end. New rows go before that last row.
const ValueTable kExifExposureProgramTable{kExifExposureProgramRows, -1};
const ValueTable kExifMeteringModeTable{kExifMeteringModeRows, -1};
const ValueTable kExifLightSourceTable{kExifLightSourceRows, -1};
const ValueTable kExifFlashTable{kExifFlashRows, -1};
const ValueTable kCameraExposureProgramTable{kCameraExposureProgramRows, -1};
const ValueTable kCameraMeteringModeTable{kCameraMeteringModeRows, -1};
const ValueTable kCameraLightSourceTable{kCameraLightSourceRows, -99};
const ValueTable kCameraFlashTable{kCameraFlashRows, -1};

// Looking up the terminator itself gives 0, because the walk stops at that row before comparing.
// String identifier 0 thus serves as "not found" and cannot be used by a real row.
uint32_t LookupStringId(const ValueTable& table, int32_t value) {
  uint32_t found = 0;
  for (const ValueTableRow* row = table.rows; row->value != table.terminator; ++row)
    if (row->value == value) found = uint32_t(row->stringId);
  return found;
}

QString LookupText(const ValueTable& table, int32_t value) {
  const uint32_t id = LookupStringId(table, value);
  return id ? ResourceString(id) : QString();
}

std::optional<int32_t> ReverseLookup(const ValueTable& table, const QString& text) {
  // Needed because a string missing from the library reads as empty and would otherwise match an
  // empty text.
  if (text.isEmpty()) return std::nullopt;
  // Compares with the strings of the library loaded now, so a text written in another language
  // finds no row unless the wording agrees.
  for (const ValueTableRow* row = table.rows; row->value != table.terminator; ++row)
    if (ResourceString(uint32_t(row->stringId)).compare(text, Qt::CaseInsensitive) == 0) return row->value;
  return std::nullopt;
}

QString ResourceString(uint32_t id) {
  const ResourceLibrary* library = CurrentResources();
  return library ? library->String(id) : QString();
}
