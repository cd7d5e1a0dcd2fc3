#pragma once
#include <QtCore/QString>
#include <QtCore/QStringList>
#include "ui/Forms.h"

class TClientDataSet;
class TDataSet;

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

// The tributes registry's data module: its rate-source list is refilled at every company change.
class TdmTributo : public TDataModule {
  Q_OBJECT
public:
  explicit TdmTributo(QObject* Owner = nullptr);
  ~TdmTributo() override;

  TClientDataSet* OpcoesAliquota = nullptr;

  void CarregaOpcoesAliquota();
  // From entries "code;description;", as the main window passes them.
  void CarregaOpcoesAliquota(const QStringList& Opcoes);
  // Prefix + " : " + CODTRB + " - " + DESCRICAO of the given record.
  static QString Titulo(const QString& Prefixo, TDataSet* Trb);
};

extern TdmTributo* dmTributo;
