/*
 * Holds a two-file project as string constants fixed at compile time: a build description and the
 * C++ program it compiles. HelloTarn lists ./main.cpp as its source, so HelloMain belongs under
 * that name.
 */
#pragma once

// The README's hello project, as TARN Hello World writes it.

namespace TestLib {

// The compiler joins the adjacent literals, so each line carries its own \n. Linux and macOS
// append to .lib_names with +=, while win32 replaces it with =.
inline constexpr char HelloTarn[] =
        "let config : Config {\n"
        "    if (target_os == `linux) || (target_os == `macos) {\n"
        "        .lib_names += [ \"m\" \"stdc++\" ]\n"
        "        .ldflags += \"-shared-libgcc\"\n"
        "    }else if target_os == `win32 {\n"
        "        .lib_names = [ \"Gdi32\" \"User32\" \"Shell32\" \"Comdlg32\" ]\n"
        "    }else {\n"
        "        error(\"target os not supported\")\n"
        "    }\n"
        "}\n"
        "\n"
        "let hello ! : Executable {\n"
        "    .sources += ./main.cpp\n"
        "    .configs += config\n"
        "}\n";

inline constexpr char HelloMain[] = "#include <iostream>\n"
                                    "\n"
                                    "int main(int argc, char *argv[])\n"
                                    "{\n"
                                    "    std::cout << \"Hello World!\" << std::endl;\n"
                                    "    return 0;\n"
                                    "}\n";

} // namespace TestLib
