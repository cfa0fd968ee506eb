#pragma once
#include <QString>

// The yes/no questions whose answer the user may remember ("&No volver a preguntar"). A
// remembered answer is keyed by the exact text and the title, so every asker and the window
// that forgets them (frmConfPregs) use these constants.
namespace Preguntas_Recordadas {

inline const QString Titulo = QStringLiteral("Atención");

inline const QString Alta_Articulo =
    QStringLiteral("Dicho Artículo no fue dado de alta. ¿ Desea darlo de alta ahora ?");
inline const QString Alta_Cliente = QStringLiteral("Dicho cliente no existe, ¿desea darlo de alta ahora?");
inline const QString Cambio_Precio = QStringLiteral(
    "Existe variación en el precio de compra del artículo introducido. ¿Desea ver la ficha del mismo para "
    "revisar sus precios?");
inline const QString Grabar_Antes_Imprimir =
    QStringLiteral("No grabó el presente documento. ¿Desea grabarlo antes de imprimirlo?");
inline const QString Imprimir_Al_Cerrar = QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?");
inline const QString Referencias_Proveedor = QStringLiteral(
    "¿Desea imprimir este documento con las referencias del proveedor en vez de con los códigos del artículo?");
inline const QString Mostrar_Componentes =
    QStringLiteral("El artículo a introducir es compuesto. ¿Desea mostrar sus componentes?");
inline const QString Pantalla_Completa_Tactil =
    QStringLiteral("¿Desea que la pantalla táctil oculte la barra de tareas ocupando toda la pantalla?");

} // namespace Preguntas_Recordadas
