#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <functional>

// The two label kinds: yellow for raw slabs, white for polished slabs.
enum TTipoEtiqueta { teAmarela, teBranca };

// The print heat of each kind, lines 2 and 3 of "trivax.ini" in the program folder; the
// defaults stand for a missing or unreadable file and for empty or absent lines.
struct TCalorEtiquetas {
  QString Amarela = QStringLiteral("12");
  QString Branca = QStringLiteral("14");
};
QString ArquivoCalorEtiquetas();
TCalorEtiquetas LeCalorEtiquetas();

// What one label prints of its lot.
struct TDadosEtiqueta {
  QString Letra;
  QString Numero;  // the lot number without its leading zeros
  QString CodigoBarras;  // the lot number without ".", "/" and "-"
  QString Acabamento;  // yellow: finish and thickness
  QString Bloco;  // white: the block without its leading zeros
  QString Comprimento, Altura, Quantidade;
  QString Descricao;
  QString Classificacao;
  QString NumChapa;  // white: the slab number padded to the lot digits
};

// The command lines of one label job, in the order the printer takes them.
QStringList LinhasEtiquetaAmarela(const TDadosEtiqueta& Dados, const QString& Calor);
QStringList LinhasEtiquetaBranca(const TDadosEtiqueta& Dados, const QString& Calor);
// The job's bytes: each line ended by CR LF, in the 8-bit code page of the printer.
QByteArray TrabalhoEtiqueta(const QStringList& Linhas);

// Text without its leading zeros; the slab number padded with zeros to Digitos.
QString SemZerosEsquerda(const QString& Texto);
QString NumeroChapa(const QString& Apontamento, int Digitos);

// Reads the values of lot IdLote of the company for a label of the kind; RgLote is the
// number the list shows. Digitos is the stone parameter's text (converted here). A failed
// statement or conversion raises.
TDadosEtiqueta LeDadosEtiqueta(int CodColigada, int IdLote, const QString& RgLote, TTipoEtiqueta Tipo,
                               const QString& Digitos);

// Where label jobs go: the installation's setting "Destino" under the machine key
// \Software\TRIVAX\Etiquetas. A text starting "fila:" names a print queue (sent raw through
// "lp"); any other a device or file, relative paths under the installation root. Default: the
// file "LPT1" under the installation root. Jobs are appended, one open and close each.
QString DestinoEtiquetas();
// Sends one job; raises with the reason when it cannot be written whole.
void EnviaTrabalhoEtiqueta(const QByteArray& Trabalho);

// A lot whose label was not printed, and why.
struct TEtiquetaNaoImpressa {
  int IdLote = 0;
  QString RgLote;
  QString Motivo;
};
struct TLoteEtiqueta {
  int IdLote = 0;
  QString RgLote;
};
// Prints one label per lot, each lot tried whatever befell the others; returns the lots not
// printed. Reads the heat file and the lot digits once.
QList<TEtiquetaNaoImpressa> ImprimeEtiquetas(int CodColigada, const QList<TLoteEtiqueta>& Lotes, TTipoEtiqueta Tipo);
// The message naming the lots not printed.
QString MensagemEtiquetasNaoImpressas(const QList<TEtiquetaNaoImpressa>& Falhas);
