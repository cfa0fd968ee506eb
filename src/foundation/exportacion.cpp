#include "foundation/exportacion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include "foundation/conversiones.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"

namespace Basico {

namespace {

constexpr int kMaxDigitosNumero = 15;   // what a double keeps exactly

// sign, whole part and decimals as text: the number, unless the whole part looks like a code.
std::optional<double> numeroDeCelda(const QString& signo, QString entera, const QString& decimales)
{
    entera.remove(QLatin1Char('.'));
    if (entera.size() > 1 && entera.startsWith(QLatin1Char('0')))
        return std::nullopt;
    if (entera.size() + decimales.size() > kMaxDigitosNumero)
        return std::nullopt;
    bool ok = false;
    const double valor = (signo + entera + QLatin1Char('.') + (decimales.isEmpty() ? QStringLiteral("0") : decimales))
                             .toDouble(&ok);
    return ok ? std::optional<double>(valor) : std::nullopt;
}

} // namespace

std::optional<double> Valor_Numero(const QString& Texto)
{
    static const QRegularExpression entero(QStringLiteral("^([+-]?)(\\d+)$"));
    static const QRegularExpression punto(QStringLiteral("^([+-]?)(\\d+)\\.(\\d+)$"));
    static const QRegularExpression miles(QStringLiteral("^([+-]?)(\\d{1,3}(?:\\.\\d{3})+)(?:,(\\d+))?$"));
    static const QRegularExpression coma(QStringLiteral("^([+-]?)(\\d+),(\\d+)$"));
    const QString texto = Texto.trimmed();
    for (const QRegularExpression* forma : {&entero, &punto, &miles, &coma}) {
        const QRegularExpressionMatch m = forma->match(texto);
        if (m.hasMatch())
            return numeroDeCelda(m.captured(1), m.captured(2), m.captured(3));
    }
    return std::nullopt;
}

std::optional<QDate> Fecha_Celda(const QString& Texto)
{
    static const QRegularExpression diaPrimero(QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{4}|\\d{2})$"));
    static const QRegularExpression anoPrimero(QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    const QString texto = Texto.trimmed();
    QDate fecha;
    if (const auto m = diaPrimero.match(texto); m.hasMatch()) {
        int ano = m.captured(4).toInt();
        if (m.captured(4).size() == 2)
            ano += ano < 30 ? 2000 : 1900;
        fecha = QDate(ano, m.captured(3).toInt(), m.captured(1).toInt());
    } else if (const auto m = anoPrimero.match(texto); m.hasMatch()) {
        fecha = QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return fecha.isValid() ? std::optional<QDate>(fecha) : std::nullopt;
}

QVariant Celda_Libro(const QString& Texto)
{
    if (Texto.isEmpty())
        return QVariant();
    if (const auto numero = Valor_Numero(Texto))
        return *numero;
    if (const auto fecha = Fecha_Celda(Texto))
        return *fecha;
    return Texto;
}

QString Campo_CSV(const QString& Texto)
{
    QString campo = Texto_Sin_Saltos(Texto);
    static const QString formula = QStringLiteral("=+-@");
    if (!campo.isEmpty() && formula.contains(campo.front()) && !Valor_Numero(campo))
        campo.prepend(QLatin1Char('\''));
    static const QRegularExpression especial(QStringLiteral("[,\"\r\n]"));
    if (campo.contains(especial)) {
        campo.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        campo = QLatin1Char('"') + campo + QLatin1Char('"');
    }
    return campo;
}

QByteArray Texto_CSV(const QString& Titulo, const Tabla_Exportacion& Filas)
{
    QString texto;
    if (!Titulo.isEmpty())
        texto += Campo_CSV(Titulo) + QStringLiteral("\r\n");
    for (const QStringList& fila : Filas) {
        QStringList campos;
        for (const QString& celda : fila)
            campos << Campo_CSV(celda);
        texto += campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return platform::toCp1252(texto);
}

QString Nombre_CSV(const QString& Fichero)
{
    if (Fichero.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        return Fichero;
    return Fichero + QStringLiteral(".csv");
}

bool Exporta_CSV(const QString& Titulo, const Tabla_Exportacion& Filas, QString& Fichero)
{
    if (Fichero.trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("No se ha indicado el nombre del fichero."));
        return false;
    }
    Fichero = Nombre_CSV(Fichero);
    const QFileInfo destino(Fichero);
    if (destino.exists() && !destino.isDir()) {
        const auto respuesta = platform::msgBox(QStringLiteral("El fichero indicado ya existe, ¿desea sobrescribirlo?"),
                                                platform::MsgButtons::YesNo, platform::MsgIcon::Question);
        if (respuesta != platform::MsgResult::Yes)
            return false;
    }
    QSaveFile fichero(Fichero);
    const bool escrito = fichero.open(QIODevice::WriteOnly) && fichero.write(Texto_CSV(Titulo, Filas)) >= 0
        && fichero.commit();
    if (!escrito) {
        fichero.cancelWriting();
        platform::msgBox(QStringLiteral("No se pudo escribir el fichero %1.").arg(QDir::toNativeSeparators(Fichero)));
        return false;
    }
    platform::msgBox(QStringLiteral("La exportación concluyó con éxito."), platform::MsgButtons::Ok,
                     platform::MsgIcon::Information, QStringLiteral("Atención"));
    return true;
}

Resultado_Libro Exporta_Libro(const Tabla_Exportacion& Filas, QString* Fichero)
{
    platform::WorkbookContent libro;
    for (const QStringList& fila : Filas) {
        platform::SheetRow celdas;
        for (const QString& texto : fila)
            celdas.push_back(Celda_Libro(texto));
        libro.rows.push_back(std::move(celdas));
    }
    QTemporaryFile sitio(QDir::temp().filePath(QStringLiteral("Vendaro-XXXXXX.xlsx")));
    QString error;
    if (!sitio.open()) {
        platform::msgBox(QStringLiteral("No se pudo crear el libro en la carpeta temporal."));
        return Resultado_Libro::Fallido;
    }
    const QString ruta = sitio.fileName();
    sitio.close();
    if (!platform::writeWorkbook(ruta, libro, &error)) {
        platform::msgBox(error);
        return Resultado_Libro::Fallido;
    }
    if (!platform::openDocument(ruta))
        return Resultado_Libro::Sin_Programa;   // the temporary file goes with `sitio`
    sitio.setAutoRemove(false);
    if (Fichero)
        *Fichero = ruta;
    return Resultado_Libro::Abierto;
}

} // namespace Basico
