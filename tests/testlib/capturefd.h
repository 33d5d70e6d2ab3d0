#pragma once

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

namespace TestLib {

// Redirects a C stream (stdout, stderr) into a temporary file until finish(),
// for code that prints through the C runtime rather than Qt.
class CaptureFd
{
public:
    explicit CaptureFd(FILE *stream)
        : m_stream(stream)
        , m_fd(fileno(stream))
    {
        std::fflush(m_stream);
        m_saved = ::dup(m_fd);
        m_file = std::tmpfile();
        ::dup2(fileno(m_file), m_fd);
    }
    ~CaptureFd() { finish(); }

    QByteArray finish()
    {
        if (!m_file)
            return QByteArray();
        std::fflush(m_stream);
        ::dup2(m_saved, m_fd);
        ::close(m_saved);
        std::rewind(m_file);
        QByteArray out;
        char buf[256];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, m_file)) > 0)
            out.append(buf, int(n));
        std::fclose(m_file);
        m_file = nullptr;
        return out;
    }

private:
    FILE *m_stream;
    int m_fd;
    int m_saved;
    FILE *m_file;
};

} // namespace TestLib
