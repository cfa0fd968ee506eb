#pragma once
#include "arts_fixture.h"
#include "common/window_driver.h"
#include "masters/Arts_Entrega.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/spreadsheet.h"
#include "platform/windows/Grid.h"

#include <QComboBox>
#include <QFile>
#include <QUrl>
#include <QPointer>
#include <QPushButton>

// A window that opened an article search and keeps what it was handed.
class DestinoElegidos : public Arts::Destino_Articulo {
public:
    std::vector<Arts::Articulo_Elegido> recibidos;
    void Recibe_Articulo(const Arts::Articulo_Elegido& a, bool) override { recibidos.push_back(a); }
};

// An article search window (`Ventana`) over the article files, the seller's profile empty.
template <class Ventana>
class BusquedaArtsTest : public ArtsTest {
protected:
    void SetUp() override
    {
        ArtsTest::SetUp();
        m_perfil = Basico::Perfil_Actual;
        Basico::Perfil_Actual.clear();
    }
    void TearDown() override
    {
        delete ventana.data();
        testing_support::flushDeletes();
        Basico::Perfil_Actual = m_perfil;
        ArtsTest::TearDown();
    }
    void abre(const QString& orden = QStringLiteral("Concepto"), int mision = 0, Arts::Destino_Articulo* d = nullptr)
    {
        ventana = Ventana::Entrar(orden, mision, d);
        ASSERT_TRUE(ventana);
        grid = testing_support::control<platform::Grid>(ventana, "Grid");
    }
    QComboBox* filtro(const char* nombre) { return testing_support::control<QComboBox>(ventana, nombre); }
    QPushButton* boton(const char* nombre) { return testing_support::control<QPushButton>(ventana, nombre); }
    void limpiaFiltros()
    {
        for (const char* n : {"cmbConcepto", "cmbCodigo", "cmbMarca", "cmbFamilia", "cmbProveedor"})
            filtro(n)->setEditText(QString());
    }
    struct Caso_Filtro {
        const char* caja;
        const char* texto;
        QStringList codigos;   // column 2 of the rows found; none: one empty row
    };
    // Each case searches by the search button with that one filter filled.
    void compruebaFiltros(std::initializer_list<Caso_Filtro> casos)
    {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.caja) + " " + c.texto);
            limpiaFiltros();
            filtro(c.caja)->setEditText(QString::fromUtf8(c.texto));
            testing_support::click(boton("Command1"));
            if (c.codigos.isEmpty()) {
                EXPECT_EQ(grid->rows(), 2) << "one empty row";
                EXPECT_EQ(grid->textMatrix(1, 1), "");
            } else {
                EXPECT_EQ(columna(2), c.codigos);
            }
        }
    }
    // Column `col` of every data row.
    QStringList columna(int col)
    {
        QStringList c;
        for (int i = 1; i < grid->rows(); ++i)
            c << grid->textMatrix(i, col);
        return c;
    }
    // The export button's workbook, caught as the desktop would open it and read back.
    std::optional<platform::SheetCells> exporta()
    {
        QStringList abiertos;
        platform::setDocumentOpener([&abiertos](const QUrl& url) {
            abiertos << url.toLocalFile();
            return true;
        });
        {
            platform::MessageScript mensajes;
            testing_support::click(boton("Command8"));
        }
        platform::setDocumentOpener({});
        if (abiertos.size() != 1)
            return std::nullopt;
        auto hoja = platform::readFirstSheet(abiertos[0]);
        QFile::remove(abiertos[0]);
        return hoja;
    }
    bool cerrada()
    {
        testing_support::flushDeletes();
        return ventana.isNull();
    }

    QPointer<Ventana> ventana;
    platform::Grid* grid = nullptr;
    QString m_perfil;
};
