#pragma once
#include "db/DbTypes.h"
#include "ui/Forms.h"
#include <QtCore/QString>

class EDatabaseError;
class TDataSet;
class TField;
class TQXSQuery;
class TUpdateSQL;

// The customers/suppliers (FCFO) with their one-to-one satellites: complementary fields
// (FCFOCOMPL), Portuguese address data (FCFOPT) and attachments (ZCFOANEXOS). Holds the
// rules every row passes: code numbering under the code mask, taxpayer numbers, the
// duplicate checks of the financial parameters, state and municipality, audit columns,
// and the deletion of a customer/supplier with its dependent rows.
class TdmCFO : public TDataModule {
  Q_OBJECT
public:
  explicit TdmCFO(QObject* Owner = nullptr);
  ~TdmCFO() override;

  TQXSQuery* CliFor = nullptr;
  TQXSQuery* CliForCompl = nullptr;
  TQXSQuery* CliForPT = nullptr;
  TQXSQuery* qAnexos = nullptr;
  TQXSQuery* EndPrinc = nullptr;
  TQXSQuery* EndPgto = nullptr;
  TQXSQuery* EndEntrega = nullptr;
  TUpdateSQL* UpdateCliFor = nullptr;
  TUpdateSQL* UpdateCliForPT = nullptr;
  TUpdateSQL* QXSUpdateSQL1 = nullptr;

  // When on, AceitaCfoGlobal decides whether shared rows (company 0) are listed and
  // counted by the duplicate checks; when off they always are.
  bool RespeitaCfoGlobal = false;
  QString MascaraCodigo;
  bool Incluindo = false;
  QString CgcFormatado;
  int PagRecAnterior = 0;
  bool FiltroAplicado = false;
  QString SQLBaseCliFor;

  virtual void RegistraSeguranca();
  virtual QString GetSQLCliFor();

  // After every company selection, before CliFor is opened.
  void Prepara();
  // Reopens CliFor on the same row.
  void AtualizaCliFor();
  void ConsistePagRec();
  void ConsisteCategoria();
  void ConsisteMunicipio();
  void AjustaMascaraDocumento(const QString& Campo);
  void LimpaMascara(const QString& Campo);
  void ExcluiDependentes(int CodColigada, const QString& CodCfo);
  void DescartaAlteracoes(TQXSQuery* Detalhe);

  // The checks of the code, the taxpayer number and the CEI of the current row (run by the
  // fields as they are set).
  void ValidaCodigo(TField* Campo);
  virtual void ValidaCgc(TField* Campo);
  void ValidaCei(TField* Campo);

protected:
  // The user's restriction of FCFO as a condition (dates as "mm/dd/yyyy"); empty when none.
  QString RestricaoCliFor() const;
  // The handlers of CliFor's fields, set at every opening.
  virtual void ConfiguraCamposCliFor();
  virtual void CliForNewRecord(TDataSet* D);
  virtual void CliForBeforePost(TDataSet* D);
  virtual void CliForAfterPost(TDataSet* D);
  virtual void CliForAfterCancel(TDataSet* D);
  virtual void CliForAfterScroll(TDataSet* D);
  virtual void CliForBeforeEdit(TDataSet* D);
  void CliForBeforeInsert(TDataSet* D);
  // The rule of a number whatever the category (Brazil, Portugal, foreign).
  void ValidaCgcPreenchido(const QString& Cgc);
  // Whether the current row of CliFor is a cached insertion not yet applied.
  bool InsercaoPendente() const;
  // The address of the field's suffix is Brazilian.
  bool PaisBrasil(const QString& Pais) const;
  void PostCompl();

protected:
  // The update of FCFO over every stored column the query reads, less the joined ones named.
  void MontaUpdateCliFor(const QStringList& Juntadas = {});
  // The columns the list query joins from other tables (none here).
  virtual QStringList ColunasJuntadas() const { return {}; }

private:
  void ProximoCodigoSequencial();
  void AtribuiCodigoSequencial();
  void CliForDeleteError(TDataSet* D, TDataAction& Action);
  void InsereCompl();
  bool CarregaDefaultsCompl();
  void MunicipioChange(TField* Campo, const char* Estado, const char* Cidade);
  void CepSetText(TField* Campo, const QString& Texto, const char* Pais);
};

// A Brazilian postal code of eight digits gets its dash after the fifth; other texts, and
// codes of other countries, stay as typed.
QString FormataCEP(const QString& Texto, const QString& Pais);
