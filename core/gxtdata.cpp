/*
 * Defines one process-wide table with its file name and text order.
 */
#include "core/gxtdata.h"

namespace skrivolt {

TGXTFile GXTFile;
std::string GXTFileName;
TTextOrder TextOrder;

}  // namespace skrivolt
