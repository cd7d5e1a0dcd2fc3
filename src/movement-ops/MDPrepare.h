#pragma once
#include "ui/Forms.h"
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QVariant>

class TQXSQuery;
class TTMV;

// The preparation data module: movements that no user types in are written row by row
// through its insert statements, in the caller's transaction (none of its routines starts
// one). One instance, made at every company selection and freed at the next change.
class TfdmPrepare : public TDataModule {
  Q_OBJECT
public:
  explicit TfdmPrepare(QObject* Owner = nullptr);
  ~TfdmPrepare() override;

  TQXSQuery* qInsertMov = nullptr;
  TQXSQuery* qInsertTrbMov = nullptr;
  TQXSQuery* qInsertTrbItmMov = nullptr;
  // The transport row of the header, with the delivery and collection municipality names.
  TQXSQuery* TMovTransp = nullptr;

  // An unknown code aborts silently.
  void SetTipoMovimento(const QString& CodTmv);
  TTMV* TipoMovimento() const { return FTipo; }
  // A new header: reset, counters, company, IDMOV and the type's defaults.
  void NovoMovimento(TTMV* Tipo);
  // The header parameters take the stored row of the movement.
  void CarregaMovimento(int IdMov);

  int NSeqItmMov() const { return FNSeqItmMov; }
  int NumeroSequencial() const { return FNumeroSequencial; }
  const QString& IntegraAplicacao() const { return FIntegraAplicacao; }
  void SetIntegraAplicacao(const QString& Valor) { FIntegraAplicacao = Valor; }
  // The type's visible complementary fields of the header (";" list), read once.
  QString CamposComplVisiveis(TTMV* Tipo);

private:
  int FNSeqItmMov = 1;
  int FNumeroSequencial = 1;
  TTMV* FTipo = nullptr;
  QString FIntegraAplicacao;
  QHash<QString, QString> FComplVisiveis;
};

// The module of the current company; nullptr between companies.
TfdmPrepare* dmPrepare();

// Inserts a header from the ";" field list and its values (an invalid value: not given;
// HISTORICO: the history text) and answers its IDMOV. Raises when there is no module, when
// a name is no header column or a value does not fit its column, and when the movement ends
// without a number; nothing is written then.
int InsereMovimento(const QString& CodTmv, const QString& Campos, const QVariantList& Valores, bool GeraTributos);

void LimpaParamsMov(TQXSQuery* Query);
void LimpaParamsTrb(TQXSQuery* Query);
// Typed NULLs for the optional header columns, then empty texts to NULL.
void LimpaParamsMovOpcionais(TQXSQuery* Query);
void AnulaParamsTextoVazio(TQXSQuery* Query);
bool TipoMovSemLocalEstoque(TTMV* Tipo);

// The module's creator, under "TfdmPrepare".
void RegistraPreparacaoMovimento();
