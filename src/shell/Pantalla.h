#pragma once
#include <QString>

// Settings of the main window's look: its background picture and the side bar of large buttons.
namespace Principal {

// Records the background picture: "Fondo.ini" of the data folder gets the path as its one line;
// an empty path deletes the file (no background at the next start).
void Graba_Fondo(const QString& Ruta);

// The remembered question that decides whether the side bar is shown, and its title.
QString Pregunta_Barra_Lateral();
QString Titulo_Barra_Lateral();

// The remembered answer: 1 show, 2 hide, 0 none remembered.
int Barra_Lateral_Recordada();
// Remembers the answer unless one is remembered already.
void Recuerda_Barra_Lateral(int Valor);
// Forgets the answer, so that the side bar question is asked again.
void Olvida_Barra_Lateral();

// The side bar's close picture: forgets the answer, tells where the bar comes back from and
// remembers No.
void Cierra_Barra_Lateral();
// The side bar's menu entry in the large-button design, which shows no side bar: says where its
// buttons are and how to get the bar back.
void Avisa_Barra_En_Tira();

} // namespace Principal
