// When an upload takes a file's description from the archive's own description file
// (--diz, --diz=prefer) instead of the listing's text.
#pragma once

namespace loftwick {

enum class ArchiveDescriptions {
  kNever,          // no --diz
  kWhenNoneGiven,  // --diz: only for entries whose listing gives no description
  kAlways,         // --diz=prefer: even when the listing gives one
};

}  // namespace loftwick
