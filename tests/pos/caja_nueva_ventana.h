#pragma once
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSize>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "documents/Graba_Documento.h"
#include "masters/Vendedores.h"
#include "pos/Tactil_Ganchos.h"
#include "pos/Ticket_Tactil.h"
#include "pos/caja_tienda_nueva.h"
#include "pos/windows/frmTactil.h"
#include "pos/windows/frmcobroTactil.h"
#include "sales/Vales_Canje.h"
#include "sales/Vales_Impresion.h"
#include "shell/windows/frmAcceso.h"

// The till of a new shop on its first day, its payment window installed and every printed copy
// kept as text.
class CajaNuevaVentanaTest : public CajaTiendaNueva {
protected:
    void SetUp() override
    {
        CajaTiendaNueva::SetUp();
        articulo(QStringLiteral("8410001"), QStringLiteral("Café"), QStringLiteral("3.49"));
        articulo(QStringLiteral("8410002"), QStringLiteral("Leche"), QStringLiteral("1.15"));
        articulo(QStringLiteral("8412345678905"), QStringLiteral("Martillo"), QStringLiteral("12.10"));
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(Preguntas_Recordadas::Pantalla_Completa_Tactil, QStringLiteral("Atención"), 1));
        frmTactil::Fija_Pantalla(QSize(1024 * 15, 768 * 15));
        Tactil::Ganchos() = {};
        frmcobroTactil::Instala();
        frmcobroTactil::Fija_Impresion([this](Tactil::Ticket& t, double entregado, bool totales, QString* error) {
            m_impresos << Tactil::Texto_Ticket_No_Grafico(t, entregado, totales).Texto;
            return true;
        });
        m_w = frmTactil::Entrar(-1, 2025, Series::Serie_Defecto());
        QApplication::setActiveWindow(m_w);
    }
    void TearDown() override
    {
        delete frmTactil::Abierto();
        testing_support::flushDeletes();
        frmcobroTactil::Fija_Impresion(nullptr);
        frmTactil::Fija_Pantalla(QSize());
        Tactil::Ganchos() = {};
        // The voucher windows and printer the program installs at start, which a test may have.
        Vales::Instala_Selector_Vale({});
        Vales::Instala_Impresion_Vale({});
        Universal::Ganchos_Grabado().Vale_Devolucion = nullptr;
        CajaTiendaNueva::TearDown();
    }
    // A seller made on the sellers' card (no password) signs in at the login with F6.
    static void entraVendedor(const QString& nombre)
    {
        Vendedores::Ficha ficha;
        Vendedores::Nueva_Ficha(ficha);
        ficha.Campos[Vendedores::Campo::Nombre] = nombre;
        ASSERT_TRUE(Vendedores::Aceptar(ficha));
        QPointer<frmAcceso> acceso = frmAcceso::Entrar();
        ASSERT_TRUE(acceso);
        auto* lista = testing_support::control<QListWidget>(acceso, QStringLiteral("List1"));
        lista->setCurrentItem(lista->findItems(nombre, Qt::MatchExactly).value(0));
        testing_support::giveKeyboard(acceso);
        testing_support::control(acceso, QStringLiteral("txtPassword"))->setFocus();
        testing_support::keyboardKey(Qt::Key_F6);
        testing_support::flushDeletes();
        ASSERT_TRUE(!acceso || !acceso->isVisible());
    }
    QLineEdit* visor() { return testing_support::control<QLineEdit>(m_w, QStringLiteral("txtVisor")); }
    // Text typed key by key into a box, as a keyboard or a scanner types it.
    static void escribe(QWidget* caja, const QString& texto)
    {
        for (QChar c : texto) {
            const int codigo = c.isDigit() ? Qt::Key_0 + c.digitValue() : c == u'-' ? Qt::Key_Minus : c == u' ' ? Qt::Key_Space
                               : c == u',' ? Qt::Key_Comma : Qt::Key_Period;
            testing_support::key(caja, codigo, QString(c));
        }
    }
    // A scanner: the code, then Enter.
    void escanea(const QString& codigo)
    {
        escribe(visor(), codigo);
        testing_support::key(visor(), Qt::Key_Return);
    }
    // The ticket's lines: "code units total".
    static QStringList lineas()
    {
        const Tactil::Ticket& t = frmTactil::Ticket_Tactil();
        QStringList l;
        for (int i = 1; i <= t.Num_Lineas; ++i)
            l << QStringLiteral("%1 %2 %3").arg(t.Codigos_Lineas[i]).arg(t.Unidades_Lineas[i]).arg(t.Totales_Lineas[i], 0, 'f', 2);
        return l;
    }
    int fila(const QString& forma) const
    {
        for (size_t i = 0; i < m_nombres.size(); ++i)
            if (m_nombres[i] == forma)
                return int(i) + 1;
        ADD_FAILURE() << "no payment row " << forma.toStdString();
        return 1;
    }
    // The printed lines that begin with one of `inicios`, blanks run together.
    QStringList impreso(const QStringList& inicios) const
    {
        QStringList l;
        for (const QString& copia : m_impresos)
            for (const QString& linea : copia.split(QStringLiteral("\r\n")))
                for (const QString& inicio : inicios)
                    if (linea.trimmed().startsWith(inicio))
                        l << linea.simplified();
        return l;
    }

    frmTactil* m_w = nullptr;
    QStringList m_impresos;
};
