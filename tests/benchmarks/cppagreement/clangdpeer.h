#pragma once

// clangd-14 as the agreement benchmark asks it: a compile_commands.json for
// the files measured and a new server for each file, asked for a position's
// definition, declaration and completion over the LSP.

#include "cppmodelindexrun.h"

#include <testlib/cppagreement.h>
#include <testlib/lspclient.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>

namespace CppAgreement {

using TestLib::AgreementPlace;

const int peerWaitLimitMs = 10 * 60 * 1000;
const int peerRequestLimitMs = 120000;

inline QStringList compilerArguments(const CppModelIndex::Options &options, const QString &file)
{
    return CppModelIndex::compilerArguments(options) << "-c" << file;
}

// clangd-14 over one process, a document at a time.
class Peer
{
public:
    bool prepare(const QString &folder, const QStringList &files,
                 const std::function<CppModelIndex::Options(const QString &)> &options)
    {
        m_clangd = QStandardPaths::findExecutable(QStringLiteral("clangd-14"));
        if (m_clangd.isEmpty()) {
            std::printf("clangd-14: not installed, no agreement measured\n");
            return false;
        }
        m_folder = folder;
        QJsonArray commands;
        for (const QString &file : files) {
            const QString dir = QFileInfo(file).absolutePath();
            commands.append(QJsonObject{
                {"directory", dir}, {"file", file},
                {"arguments", QJsonArray::fromStringList(
                     compilerArguments(options(file), file))}});
        }
        QFile out(folder + "/compile_commands.json");
        return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(commands).toJson()) > 0;
    }

    // A new server for each file: what it indexed of the files before would
    // answer for names they share (main, a class of the same name).
    bool open(const QString &file, const QString &text)
    {
        m_process = std::make_unique<QProcess>();
        m_process->setStandardErrorFile(QProcess::nullDevice());
        m_process->start(m_clangd, {"--compile-commands-dir=" + m_folder,
                                    "--background-index=false", "--log=error",
                                    "--pch-storage=memory", "-j=4", "--limit-results=0",
                                    "--header-insertion=never"});
        if (!m_process->waitForStarted(10000))
            return false;
        m_client = std::make_unique<TestLib::LspClient>(m_process.get());
        if (!m_client->initialize(m_folder, m_id++, peerWaitLimitMs))
            return false;
        m_uri = QUrl::fromLocalFile(file).toString();
        m_client->send({{"method", "textDocument/didOpen"},
                        {"params", QJsonObject{{"textDocument", QJsonObject{
                            {"uri", m_uri}, {"languageId", "cpp"}, {"version", 1},
                            {"text", text}}}}}});
        // Its diagnostics, awaited as TestLib::LspClient::waitForDiagnostics
        // does, with the errors counted: a header it lacks (uic's, Vulkan's)
        // leaves both sides without answers.
        for (;;) {
            const QJsonObject message = m_client->next(peerWaitLimitMs);
            if (message.isEmpty())
                return false;
            const QJsonObject params = message.value("params").toObject();
            if (message.value("method").toString() != "textDocument/publishDiagnostics"
                || params.value("uri").toString() != m_uri
                || params.value("version").toInt() != 1) {
                continue;
            }
            errors = 0;
            for (const QJsonValue &diagnostic : params.value("diagnostics").toArray())
                errors += diagnostic.toObject().value("severity").toInt() == 1;
            return true;
        }
    }

    void close()
    {
        if (m_client)
            m_client->shutdown(m_id++);
        m_client.reset();
        m_process.reset();
    }

    // The answer's result, or undefined when none came; *ms its time.
    QJsonValue request(const QString &method, int line, int character, double *ms)
    {
        const int id = m_id++;
        QElapsedTimer timer;
        timer.start();
        const QJsonObject position{{"line", line}, {"character", character}};
        m_client->send({{"id", id}, {"method", method},
                        {"params", QJsonObject{{"textDocument", QJsonObject{{"uri", m_uri}}},
                                               {"position", position}}}});
        for (;;) {
            const QJsonObject message = m_client->next(peerRequestLimitMs);
            if (message.isEmpty())
                return QJsonValue(QJsonValue::Undefined);
            if (message.contains("method") || message.value("id").toInt() != id)
                continue;
            *ms = timer.nsecsElapsed() / 1e6;
            return message.value("result");
        }
    }

    AgreementPlace definition(int line, int character, double *ms)
    {
        return locate(QStringLiteral("textDocument/definition"), line, character, ms);
    }

    // At a definition, the declaration it toggles to; elsewhere the
    // declaration clangd prefers.
    AgreementPlace declaration(int line, int character)
    {
        double ms = -1;
        return locate(QStringLiteral("textDocument/declaration"), line, character, &ms);
    }

    // The names of the items, keywords and snippets left out; *macros those
    // of macros (clangd's Text items), which are no scope's members.
    QSet<QString> completion(int line, int character, double *ms, QSet<QString> *macros)
    {
        const QJsonValue result = request("textDocument/completion", line, character, ms);
        const QJsonArray items = result.isArray() ? result.toArray()
                                                  : result.toObject().value("items").toArray();
        QSet<QString> names;
        for (const QJsonValue &value : items) {
            const QJsonObject item = value.toObject();
            const int kind = item.value("kind").toInt();
            if (kind == 14 || kind == 15) // Keyword, Snippet
                continue;
            QString name = item.value("filterText").toString();
            if (name.isEmpty())
                name = item.value("label").toString().trimmed();
            names.insert(name);
            if (kind == 1)
                macros->insert(name);
        }
        return names;
    }

    int errors = 0; // of the open document

private:
    AgreementPlace locate(const QString &method, int line, int character, double *ms)
    {
        const QJsonValue result = request(method, line, character, ms);
        const QJsonObject first = result.isArray() ? result.toArray().first().toObject()
                                                   : result.toObject();
        const QString uri = first.contains("targetUri") ? first.value("targetUri").toString()
                                                        : first.value("uri").toString();
        if (uri.isEmpty())
            return {};
        const QJsonObject range = first.value(first.contains("targetSelectionRange")
                                                  ? "targetSelectionRange" : "range").toObject();
        return AgreementPlace::at(QUrl(uri).toLocalFile(),
                                  range.value("start").toObject().value("line").toInt() + 1);
    }

    QString m_clangd;
    QString m_folder;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<TestLib::LspClient> m_client;
    QString m_uri;
    int m_id = 1;
};

} // namespace CppAgreement
