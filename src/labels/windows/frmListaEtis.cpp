/*
 * Shows the label layouts in a modal dialog where they can be created, opened for editing and
 * deleted. Row 0 of the list is the entry for a new layout, so the layout at position p of m_lista
 * stands on row p + 1. Additions and deletions are also passed to the frmEtiquetas window, if one
 * was given, so that its combo keeps the same order.
 */
#include "labels/windows/frmListaEtis.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "labels/windows/frmConfEts.h"
#include "labels/windows/frmEtiquetas.h"
#include "platform/messages.h"

// Returns when the dialog is closed. The window may be null; the dialog then has no parent and
// tells no one of its changes.
void frmListaEtis::Entrar(frmEtiquetas* etiquetas)
{
    frmListaEtis ventana(etiquetas, etiquetas ? etiquetas->window() : nullptr);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

frmListaEtis::frmListaEtis(frmEtiquetas* etiquetas, QWidget* parent)
    : QDialog(parent)
    , m_etiquetas(etiquetas)
{
    setObjectName(QStringLiteral("frmListaEtis"));
    setWindowTitle(QStringLiteral("Listado de etiquetas"));
    auto* caja = new QVBoxLayout(this);
    caja->addWidget(form_support::named<QLabel>(this, QStringLiteral("Label1"),
                                                QStringLiteral("Listado de configuraciones de etiquetas:")));
    lstLista = form_support::named<QListWidget>(this, QStringLiteral("lstLista"));
    caja->addWidget(lstLista);
    auto fila = form_support::acceptExitRow(this, QStringLiteral("cmdOk"), QStringLiteral("Command7"));
    auto* command2 = Basico::botonImagen(this, QStringLiteral("Command2"), QStringLiteral("Borrar"),
                                         QStyle::SP_TrashIcon);
    fila.row->insertWidget(0, command2);
    caja->addLayout(fila.row);
    connect(fila.accept, &QPushButton::clicked, this, [this] { Abre_Configuracion(); });
    connect(fila.exit, &QPushButton::clicked, this, [this] { reject(); });
    connect(command2, &QPushButton::clicked, this, [this] { Borra(); });
    connect(lstLista, &QListWidget::itemDoubleClicked, this, [this] { Abre_Configuracion(); });
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Abre_Configuracion(); });
    // Qt has separate codes for the main Enter key and the one on the keypad, hence two lines.
    teclas->onPress(Qt::Key_Return, [this] { Abre_Configuracion(); });
    teclas->onPress(Qt::Key_Enter, [this] { Abre_Configuracion(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    Carga_Lista();
}

// Reads the layouts again and rebuilds the rows from them, so m_lista and the list on screen
// match. No row is left selected.
void frmListaEtis::Carga_Lista()
{
    m_lista = ConfEts::Lee_Lista();
    lstLista->clear();
    lstLista->addItem(QStringLiteral("<Nueva configuración>"));
    for (const ConfEts::Entrada& e : m_lista.Entradas)
        lstLista->addItem(e.Nombre);
    lstLista->setCurrentRow(-1);
}

void frmListaEtis::Abre_Configuracion()
{
    const int fila = lstLista->currentRow();
    if (fila < 0) {
        platform::aviso(QStringLiteral("Se ha de seleccionar una configuración."));
        return;
    }
    // Row 3 is position 2. For row 0 this gives -1, which Nueva_Configuracion replaces with the
    // position of the layout it made.
    int posicion = fila - 1;
    if (fila == 0) {
        posicion = Nueva_Configuracion();
        if (posicion < 0)
            return;
    }
    frmConfEts::Entrar(m_lista.Entradas.at(size_t(posicion)).Base, this);
    Carga_Lista();
}

// Returns the new layout's position in m_lista, or -1 if the name is empty or ConfEts doesn't
// create it.
int frmListaEtis::Nueva_Configuracion()
{
    const QString nombre = platform::inputBox(QStringLiteral("Introduzca el nombre de la nueva configuración de etiquetas"),
                                              QStringLiteral("Configuración de etiquetas"));
    if (nombre.isEmpty()) {
        platform::aviso(QStringLiteral("El nombre introducido no es valido"));
        return -1;
    }
    const int posicion = ConfEts::Nueva_Configuracion(m_lista, nombre);
    if (posicion < 0)
        return -1;
    lstLista->addItem(nombre);
    if (m_etiquetas)
        m_etiquetas->Anade_Configuracion(nombre);
    return posicion;
}

void frmListaEtis::Borra()
{
    const int fila = lstLista->currentRow();
    // Leaves out both no selection (-1) and the entry for a new layout (0), neither of which can
    // be deleted.
    if (fila < 1)
        return;
    const int posicion = fila - 1;
    const QString nombre = m_lista.Entradas.at(size_t(posicion)).Nombre;
    if (!platform::pregunta(QStringLiteral("¿Está seguro de eliminar la configuración de etiquetas ") + nombre +
                            QStringLiteral("?")))
        return;
    if (!ConfEts::Borra_Configuracion(m_lista, posicion))
        return;
    Carga_Lista();
    // Told only after the deletion has succeeded, with the position from before it, which is still
    // the one in the combo.
    if (m_etiquetas)
        m_etiquetas->Quita_Configuracion(posicion);
}
