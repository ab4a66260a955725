// Which of the standard streams are terminals.
#pragma once

namespace loftwick {

bool StandardErrorIsTerminal();

}  // namespace loftwick
