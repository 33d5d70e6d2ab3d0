#include "cppcodestylepreferencesfactory.h"

#include "cppcodestylepreferences.h"
#include "cppqtstyleindenter.h"

#include <core/id.h>

namespace CppTools {

// Also the General preview of the C++ code style editor.
static const char defaultPreviewText[] =
    "#include <math.h>\n"
    "\n"
    "class Complex\n"
    "    {\n"
    "public:\n"
    "    Complex(double re, double im)\n"
    "        : _re(re), _im(im)\n"
    "        {}\n"
    "    double modulus() const\n"
    "        {\n"
    "        return sqrt(_re * _re + _im * _im);\n"
    "        }\n"
    "private:\n"
    "    double _re;\n"
    "    double _im;\n"
    "    };\n"
    "\n"
    "void bar(int i)\n"
    "    {\n"
    "    static int counter = 0;\n"
    "    counter += i;\n"
    "    }\n"
    "\n"
    "namespace Foo\n"
    "    {\n"
    "    namespace Bar\n"
    "        {\n"
    "        void foo(int a, int b)\n"
    "            {\n"
    "            for (int i = 0; i < a; i++)\n"
    "                {\n"
    "                if (i < b)\n"
    "                    bar(i);\n"
    "                else\n"
    "                    {\n"
    "                    bar(i);\n"
    "                    bar(b);\n"
    "                    }\n"
    "                }\n"
    "            }\n"
    "        } // namespace Bar\n"
    "    } // namespace Foo\n";

CppCodeStylePreferencesFactory::CppCodeStylePreferencesFactory() = default;

Core::Id CppCodeStylePreferencesFactory::languageId()
{
    return Core::Id("Cpp");
}

QString CppCodeStylePreferencesFactory::displayName()
{
    return QLatin1String("C++");
}

TextEditor::ICodeStylePreferences *CppCodeStylePreferencesFactory::createCodeStyle() const
{
    return new CppCodeStylePreferences;
}

// The C++ code style form comes with its own page.
QWidget *CppCodeStylePreferencesFactory::createEditor(TextEditor::ICodeStylePreferences *,
                                                      QWidget *) const
{
    return nullptr;
}

TextEditor::Indenter *CppCodeStylePreferencesFactory::createIndenter() const
{
    return new CppQtStyleIndenter;
}

TextEditor::ISnippetProvider *CppCodeStylePreferencesFactory::snippetProvider() const
{
    return nullptr;
}

QString CppCodeStylePreferencesFactory::previewText() const
{
    return QString::fromLatin1(defaultPreviewText);
}

} // namespace CppTools
