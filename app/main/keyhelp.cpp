// Writes the key-help document from the program's own key tables:
// `keyhelp <pdf file>`. The build runs it into the run folder.
#include <cstdio>

#include "app/KeyHelp.h"
#include "platform/ui/Application.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keyhelp <pdf file>\n");
        return 2;
    }
    platform::ui::Application application(argc, argv);
    if (!WriteKeyHelpDocument(argv[1])) {
        std::fprintf(stderr, "keyhelp: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
