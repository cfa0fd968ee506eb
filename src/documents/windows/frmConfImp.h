#pragma once
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "dialogs/windows/frmFoto.h"
#include "documents/ConfImp_Controles.h"

class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QStackedWidget;

// The A4 layout designer of one document type and series: six panels of fields, the box
// style, a preview of the page in centimetres, save (F6), leave (Esc), the fonts window, the
// number format and the restore of the initial layout. It edits its own copy of the layout.
class frmConfImp : public QWidget, public frmFoto::Destino {
    Q_OBJECT
public:
    explicit frmConfImp(QWidget* parent = nullptr);

    // Opens the designer on the series' layout file of `NombreF` with its caption; an open
    // designer is closed first (its edits not saved).
    static frmConfImp* Abre(QMdiArea* area, const QString& NombreF, const QString& Serie, const QString& Titulo);
    static frmConfImp* Instancia();

    // The layout file edited and the mode (0 editing, 1 print source: the cover panel shows).
    QString Fichero;
    int Forma = 0;

    // Reads Fichero and fills every control.
    void Carga();
    void Nuevo_Dibuja();
    void Muestra(int index);
    // Save and close; a failure is told and the window stays open.
    bool Graba_Y_Sale();
    void Sale_Sin_Grabar();
    // The restore of the initial layout after the question.
    void Restaura_Configuracion_Inicial();

    const ConfImp::Disposicion& Disposicion() const { return m_d; }
    bool Dibujo_Activo = false;

    // The preview's scale: pixels of the page picture per centimetre.
    double Escala_X() const { return m_escalaX; }
    double Escala_Y() const { return m_escalaY; }

    // Path pieces with "\" and "/" as folder separators.
    static int PosBarra(const QString& Cadena);
    static QString SoloArchivo(const QString& Cadena);
    static QString SoloDirectorio(const QString& Cadena);

    // frmFoto::Destino
    void Recibe_Ruta(const QString& ruta) override;
    void Al_Cerrar() override;

private:
    void Crea_Controles();
    void Fija_Control(const QString& nombre, const QString& valor);
    void Cambio(const QString& nombre, const QString& valor);

    ConfImp::Disposicion m_d;
    ConfImp::Controles m_c;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, QLabel*> m_vista;
    QWidget* m_pagina = nullptr;
    QWidget* m_cubierta = nullptr;
    QStackedWidget* m_paneles = nullptr;
    QList<QLabel*> m_pestanas;
    double m_escalaX = 1, m_escalaY = 1;
};
