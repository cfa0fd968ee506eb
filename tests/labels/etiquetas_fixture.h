#pragma once
#include "masters/arts_fixture.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "labels/ConfEts.h"
#include "labels/Etiquetas.h"
#include "masters/Arts_Graba.h"

// A shop whose articles are saved through the article card's save, with the shipped first list
// of label layouts ("Ejemplo"), and the outside readers of a printed sheet.
class EtiquetasTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
        Basico::Simbolo_Moneda1 = QStringLiteral("€");
        ConfEts::Primera_Lista();
    }
    void TearDown() override
    {
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }

    // An article saved by the card, its sale price as the price boxes leave it.
    void alta(const QString& codigo, const QString& concepto, const QString& base, const QString& pvp,
              Arts::Catalogo catalogo = Arts::Catalogo::Arts, const QString& referencia = QString())
    {
        Arts::Ficha f;
        f.catalogo = catalogo;
        f.codigo = codigo;
        f.txtReferencia = referencia;
        f.concepto = concepto;
        f.precios.Selecciona_Nivel(1);
        f.precios.Pon_Nivel(1, base, pvp);
        QString error;
        ASSERT_TRUE(Arts::alta(f, &error)) << error.toStdString();
    }

    // One label of each code, its concept "Artículo <code>".
    static std::vector<Etiquetas::Fila> una(const QStringList& codigos)
    {
        std::vector<Etiquetas::Fila> filas;
        for (const QString& c : codigos)
            filas.push_back({c, QStringLiteral("Artículo ") + c, QStringLiteral("1")});
        return filas;
    }

    // A program's path, failing the test when it is not installed.
    static QString programa(const char* nombre)
    {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        EXPECT_FALSE(ruta.isEmpty()) << nombre << " no está instalado (scripts/setup.sh)";
        return ruta;
    }
    // Runs a program; its standard output, or "" (after failing the test) when it fails.
    static QByteArray ejecutaPrograma(const char* nombre, const QStringList& argumentos)
    {
        const QString ruta = programa(nombre);
        if (ruta.isEmpty())
            return {};
        QProcess p;
        p.start(ruta, argumentos);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << nombre << " no terminó";
            return {};
        }
        const QByteArray salida = p.readAllStandardOutput();
        // zbarimg ends with 4 when a page holds no symbol: the caller compares what was read.
        if (p.exitCode() != 0 && !(QByteArray(nombre) == "zbarimg" && p.exitCode() == 4))
            ADD_FAILURE() << nombre << ": " << p.readAllStandardError().toStdString();
        return salida;
    }
    // What a barcode reader reads on each page of a PDF rendered at 300 dpi: "EAN-13:..." and so
    // on, sorted, one list for each page.
    static std::vector<QStringList> leeBarras(const QString& pdf)
    {
        QTemporaryDir dir;
        ejecutaPrograma("pdftoppm", {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), pdf,
                                     dir.filePath(QStringLiteral("p"))});
        std::vector<QStringList> paginas;
        for (const QString& imagen : QDir(dir.path()).entryList({QStringLiteral("p*.pgm")}, QDir::Files, QDir::Name)) {
            QStringList leidos = QString::fromLatin1(ejecutaPrograma("zbarimg", {QStringLiteral("--quiet"), dir.filePath(imagen)}))
                                     .split(u'\n', Qt::SkipEmptyParts);
            leidos.sort();
            paginas.push_back(leidos);
        }
        return paginas;
    }
    // The text of a PDF as pdftotext reads it, in reading order.
    static QString leeTexto(const QString& pdf)
    {
        return QString::fromUtf8(ejecutaPrograma("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    }

    QString m_perfil;
};
