#pragma once
#include <QDir>
#include <QTemporaryDir>
#include <optional>

#include "common/fixtures.h"
#include "common/pty.h"
#include "foundation/globales.h"
#include "platform/files.h"
#include "pos/ConfTicket.h"

namespace pos_test {

// A data folder with the default series "" and a till folder as the till's own folder (where the
// per-till settings files go while "Abre_En_Local.ini" holds 1).
class PosFolders {
public:
    PosFolders()
    {
        testing_support::writeFile(data.file(QStringLiteral("Serie_Def.ini")));
        QDir().mkpath(tillPath());
        m_localAntes = platform::localFolder();
        platform::setLocalFolder(tillPath());
        ConfTicket::Fija_Lista_Impresoras({});
    }
    ~PosFolders()
    {
        Basico::Vendedor_Actual.clear();
        Basico::Perfil_Actual.clear();
        ConfTicket::Fija_Lista_Impresoras({});
        platform::setLocalFolder(m_localAntes);
    }
    QString file(const QString& name) const { return data.file(name); }
    QString tillPath() const { return m_till.path(); }
    QString tillFile(const QString& name) const { return m_till.filePath(name); }
    // Writes a settings file of the data folder as the system writes them (CP1252, CR LF).
    void lines(const QString& name, const QStringList& content) const
    {
        ASSERT_TRUE(platform::writeLines(file(name), content));
    }
    testing_support::TempDataFolder data;

private:
    QTemporaryDir m_till;
    QString m_localAntes;
};

// A settings file of a series as the settings window writes it; the device lines given.
inline QStringList confLines(const QString& opcion, const QString& impresora, const QString& inicio,
                             const QString& corte, const QString& apertura, const QString& visor,
                             const std::optional<QString>& puertoCajon = std::nullopt)
{
    QStringList l {QStringLiteral("EMPRESA"), QStringLiteral("1"), QStringLiteral("C.I.F.: B1"),
                   QStringLiteral("N: "), QStringLiteral("F: "), QStringLiteral("Desc"), QStringLiteral("Cant"),
                   QStringLiteral("Imp"), QStringLiteral("TOTAL: "), QStringLiteral("Ent:"), QStringLiteral("Dev:"),
                   QStringLiteral(" 1 "), QStringLiteral("1"), QStringLiteral("^GRACIAS"), opcion, impresora,
                   QStringLiteral(" 30 "), inicio, corte, apertura, visor};
    if (puertoCajon)
        l << *puertoCajon << QStringLiteral(" 0 ") << QStringLiteral(" 1 ");
    return l;
}

// Bytes written as hexadecimal digits ("1b70" is ESC p).
inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

using testing_support::EnvOverride;
using testing_support::PseudoTerminal;

} // namespace pos_test
