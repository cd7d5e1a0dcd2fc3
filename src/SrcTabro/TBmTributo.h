#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include "db/DbTypes.h"
#include "ui/Forms.h"

class TClientDataSet;
class TDataSet;
class TQXSQuery;
class TUpdateSQL;

// Field rules of a tribute (DTRIBUTO) record; each raises the registry's message.
// A negative rate, a zero fixed rate or a nonzero variable rate is refused.
void ValidaAliquotaTributo(TDataSet* Trb);
// Rate source "R" (project) only for tributes whose code starts with ISS.
void ValidaBuscaAliquotaTributo(TDataSet* Trb);
// Required kind; refused once financial entries use the tribute.
void ValidaTipoTributoFiscal(TDataSet* Trb);
// A variable kind clears rate and factor.
void AjustaTipoAliquotaTributo(TDataSet* Trb);
// The checks run before a tribute is posted; a NULL minimum guide value becomes 0.
void ValidaTributoAntesGravar(TDataSet* Trb);
// Defaults of a new tribute of the company.
void IniciaTributo(TDataSet* Trb, int CodColigada, bool Portugal);
// A new debit (Tipo 1) or credit (Tipo 2) default line of the tribute, numbered by the
// counter "IDTRBCONT" of system "D".
void IniciaLinhaContaTributo(TDataSet* Linha, TDataSet* Trb, int Tipo);
// "Variavel" for a kind starting with 1, else "Fixo".
QString DescricaoTipoTributo(const QString& Tipo);

// Lists with the fields CODIGO and DESCRICAO.
void PreencheOpcoesAliquota(TClientDataSet* DataSet);
void PreencheTiposTributoFiscal(TClientDataSet* DataSet, bool Portugal);

// The tributes registry's data module: the tributes of the company with their debit and
// credit default lines and the apportionment of those lines, all in cached updates that
// are written together, in one transaction, after each post of the tribute. Its
// rate-source list is refilled at every company change.
class TdmTributo : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTributo(QObject* Owner = nullptr);
  ~TdmTributo() override;

  TQXSQuery* QTrb = nullptr;
  TQXSQuery* QTrbContDeb = nullptr;
  TQXSQuery* QTrbContCred = nullptr;
  TQXSQuery* QTrbContRat = nullptr;
  TUpdateSQL* UpdTrbContDeb = nullptr;
  TUpdateSQL* UpdTrbContCred = nullptr;
  TUpdateSQL* UpdTrbContRat = nullptr;
  TClientDataSet* OpcoesAliquota = nullptr;
  TClientDataSet* TiposTributo = nullptr;

  // The text of the last apply error (empty when none) and the apply phase: while it is
  // on only deletions of the line datasets are written.
  QString UltimoErro;
  bool FaseExclusao = false;

  void CarregaOpcoesAliquota();
  // From entries "code;description;", as the main window passes them.
  void CarregaOpcoesAliquota(const QStringList& Opcoes);
  // The tribute kinds of the country.
  void CarregaTiposTributo();
  // Prefix + " : " + CODTRB + " - " + DESCRICAO of the given record.
  static QString Titulo(const QString& Prefixo, TDataSet* Trb);

  void SetParamColigada(TQXSQuery* Query);
  // CODCOLIGADA and CODTRB of a detail query from the current tribute.
  void SetParamsTributo(TQXSQuery* Query);
  // Shows only the apportionment rows of a debit or credit line.
  void FiltraRateioConta(TDataSet* Linha);
  // Writes every pending change of the tribute and its lines in one transaction; on a
  // failure nothing is written, the recorded text is shown and the changes stay pending.
  void Grava();
  // Deletes the debit and credit lines (with their apportionment) of the current tribute.
  void ExcluiContas();
  // Whether any line dataset has pending changes.
  bool LinhasPendentes() const;
  // Reopens the tributes and stands on the company and code.
  void Reposiciona(int CodColigada, const QString& CodTrb);

private:
  void QTrbAfterOpen(TDataSet* D);
  void QTrbAfterScroll();
  void QTrbAfterCancel();
  void QTrbAfterDelete();
  void LinhaUpdateRecord(TDataSet* D, TUpdateKind UpdateKind, TUpdateAction& UpdateAction);
  void ControlesDesligados(bool Desliga);
  bool FReabrindo = false;
};

extern TdmTributo* dmTributo;
