#pragma once
#include <QtCore/QString>

// Hierarchical code masks. Separators: blank ( ) , - . / :
// Mask characters: # digit; A letter or digit (upper-cased); a letter or digit;
// L letter (upper-cased); l letter; Q q anything. Levels are numbered from 1.
// The masks themselves (the company's department and cost-centre masks ...) are
// passed in by the caller.

bool EhSeparadorMascara(QChar C);
int ContaNiveisMascara(const QString& Texto);
QString CodigoPai(const QString& Texto);  // the code without its last level
// The code of the superior level: trailing separators dropped, then the code cut before
// its last separator; empty for a first-level code.
QString UltimoNivelMascara(const QString& Codigo);
QString TextoDoNivel(const QString& Texto, int Nivel);  // empty when there is no such level
QString RemoveSeparadoresMascara(const QString& Texto);
int NivelDaPosicao(const QString& Texto, int Posicao);  // 1-based; -1 beyond the end
bool CaracterValidoMascara(QChar& C, QChar CharMascara);  // may upper-case C
bool CodigoCompativelMascara(const QString& Codigo, const QString& Mascara, bool Parcial);
// Completes a typed code to the mask (zero-padding short levels, inserting
// separators); empty when a character does not fit.
QString AplicaMascara(const QString& Codigo, const QString& Mascara);
int ContaDigitosMascara(const QString& Texto);
