// tolvane-icon: paints the desktop icons into an icon theme folder while the game is built.
#include "app/tolvane-icon/AppIcon.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tolvane-icon THEME_FOLDER NAME\n"
                     "writes THEME_FOLDER/<N>x<N>/apps/NAME.png for every icon size\n";
        return 2;
    }
    try {
        Tolvane::App::WriteAppIcons(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "tolvane-icon: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
