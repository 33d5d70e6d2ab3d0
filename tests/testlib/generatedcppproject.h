#pragma once

#include <testlib/followsymbolproject.h>

#include <QByteArray>
#include <QStringList>

namespace TestLib {

// Header number `header` of a large generated project: `classes` small
// classes C<header>_<n> in namespace N<header>, each with two member
// functions and a data member.
inline QByteArray generatedClassHeader(int header, int classes)
{
    const QByteArray h = QByteArray::number(header);
    QByteArray text = "#pragma once\nnamespace N" + h + " {\n";
    for (int c = 0; c < classes; ++c) {
        const QByteArray name = "C" + h + "_" + QByteArray::number(c);
        text += "class " + name + "\n{\npublic:\n    int value(int x) const;\n"
                "    void reset();\n    int count = 0;\n};\n";
    }
    return text + "} // namespace N" + h + "\n";
}

// Writes gen/h0.h up to gen/h<headers - 1>.h into the project; gives their
// names, or none when a file could not be written.
inline QStringList writeGeneratedHeaders(FollowSymbolProject &project, int headers, int classes)
{
    QStringList names;
    for (int h = 0; h < headers; ++h) {
        const QString name = QStringLiteral("gen/h%1.h").arg(h);
        if (!project.write(name, generatedClassHeader(h, classes)))
            return {};
        names << name;
    }
    return names;
}

// The include lines of all the generated headers.
inline QByteArray generatedIncludes(int headers)
{
    QByteArray text;
    for (int h = 0; h < headers; ++h)
        text += "#include \"gen/h" + QByteArray::number(h) + ".h\"\n";
    return text;
}

// The qualified name of the generated class that function number
// `function` of a source uses: spread over all headers and classes.
inline QByteArray generatedClassFor(int function, int headers, int classes)
{
    const QByteArray h = QByteArray::number(function % headers);
    return "N" + h + "::C" + h + "_" + QByteArray::number((function * 7) % classes);
}

} // namespace TestLib
