#pragma once
#include "ui/Forms.h"
#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <functional>

class QLineEdit;
class TDatabase;
class TDataSet;
class QCheckBox;
class QPushButton;
class QLabel;

// The entry item the lots are created for, as the movement data module holds it.
struct TItemLoteCustom {
  int CodColigada = 0;
  int IdMov = 0;
  int NSeqItmMov = 0;
  int IdPrd = 0;
  QString DescPrd;
  QVariant CodCfo, CodColCfo;  // null when the header has no customer/supplier
  QDate DataEntrada;  // DATASAIDA, else DATAEMISSAO
};

// The typed entry of the lot creation form.
struct TEntradaLoteCustom {
  QString Numero;  // vbloco
  QString NumeroFornecedor;  // edBloco2
  QString SeqInicial = QStringLiteral("1");
  int QtdUnd = 1;
  bool Copia = false;
  double ComprimentoLiquido = 0, AlturaLiquida = 0, EspessuraLiquida = 0;
  double ComprimentoBruto = 0, AlturaBruta = 0, EspessuraBruta = 0;
  double PesoBruto = 0, PesoLiquido = 0;
  QVariant IdStatus;
  QString CodLocalizacao, CodCavalete, CodFrente, CodClassificacao, ParecerTec;
  // complementary values by column of TLOTEPRDCOMPL
  QList<QPair<QString, QVariant>> Complementares;
};

// The creation kind of a piece kind: 1 block, 2 slabs, 4 or 5 cut pieces, 0 none.
int TipoCriacaoLote(int TipoPrd);

// Net (calc) and gross (CALCBRUTO) quantities of the entry for the piece kind.
double QuantidadeLiquidaEntrada(int TipoPrd, const TEntradaLoteCustom& E);
double QuantidadeBrutaEntrada(int TipoPrd, const TEntradaLoteCustom& E);

// Creates the lots of the entry for the item in one transaction (the caller's, when one is
// open): every lot of a series or none. Refusals raise the form's messages before any
// write. Returns the new lot identifiers.
// Inserts Linhas (one value per column each) into Tabela in statements of a block of rows.
void InsereLinhasEmBlocos(const QString& Tabela, const QStringList& Colunas, const QList<QVariantList>& Linhas);
// Once Linhas rows were written at once to the lot tables named: the planner's statistics of
// those tables brought up to date, so that the lists and checks that follow read them by
// their keys (nothing for a few rows, or where the backend needs it not).
void AtualizaEstatisticasLotes(TDatabase* Db, qsizetype Linhas, const QStringList& Tabelas);
// Runs Acrescenta, which appends rows to D, with D's calculated fields worked out once per
// row as it is posted instead of at each value set.
void CalculaAoGravar(TDataSet* D, const std::function<void()>& Acrescenta);
QList<int> CriaLotesCustom(const TItemLoteCustom& Item, int TipoPrd, TEntradaLoteCustom Entrada);

// The supplier's block number, made unique among the company's lots of the material by a
// suffix "-2", "-3"… when taken.
QString RetNumBloco(const QString& NumLoteFabricante, int CodColigada, const QString& Material);

// A lot of the item as confirmation hands it to the item's lot rows.
struct TLoteItemConfirmado {
  int IdLote = 0;
  QString RgLote;
  double Calc = 0;
};

// Confirms every unconfirmed or listed lot of the item in one transaction: the duplicate
// number test (unless ZPARAMETROS.LIBERANUMLOTE), then every lot and its work row marked
// confirmed, or none. Returns the item's lots in list order; CampoLivre gets the sum of
// their units as text (empty when none).
QList<TLoteItemConfirmado> ConfirmaLotesItem(int CodColigada, int IdMov, int NSeqItmMov, int IdPrd,
                                             QString* CampoLivre = nullptr);

// Deletes, in one transaction, every lot of the item that was never confirmed with its rows.
void CancelaLotesItem(int CodColigada, int IdMov, int NSeqItmMov);

// "Criação de Blocos/Chapas/Recortados": the entry of one block, one slab series or one lot of
// cut pieces for the item, created by "Criar".
class TfInsereCustom : public TForm {
  Q_OBJECT
public:
  TfInsereCustom(const TItemLoteCustom& Item, int TipoPrd, QWidget* Owner = nullptr);

  QLineEdit* vbloco = nullptr;
  QLineEdit* edBloco2 = nullptr;
  QLineEdit* vSeqInicial = nullptr;
  QLineEdit* vUnidades = nullptr;
  QLineEdit* COMPRIMENTOLIQUIDO = nullptr;
  QLineEdit* ALTURALIQUIDA = nullptr;
  QLineEdit* ESPESSURALIQUIDA = nullptr;
  QLineEdit* COMPRIMENTOBRUTO = nullptr;
  QLineEdit* ALTURABRUTA = nullptr;
  QLineEdit* ESPESSURABRUTA = nullptr;
  QLineEdit* PESOBRUTO = nullptr;
  QLineEdit* PESOLIQUIDO = nullptr;
  QLabel* calc = nullptr;
  QLabel* CALCBRUTO = nullptr;
  QCheckBox* cbCopia = nullptr;
  QCheckBox* vvarios = nullptr;
  QPushButton* btnCriar = nullptr;
  QPushButton* btnFechar = nullptr;
  // The lots made by the last "Criar".
  QList<int> Criados;

  void che();

private:
  void FormShow();
  void qBaseCalcFields();
  TEntradaLoteCustom Entrada() const;
  void Aviso(const QString& Msg, QWidget* Foco);

  TItemLoteCustom FItem;
  int FTipoPrd = 0;
  QVariant FStatus;
  QString FLocalizacao;
};
