/*
 * Edits one product type for billing and limits its serial number fields by the company's contract
 * parameters. FormCreate attaches the TTip table and opens qCntPar for the current company;
 * FormShow then reads that row to decide which controls can be used. The query is closed when the
 * form closes or is destroyed.
 */
#include "MDdTipo.h"
#include "MDCamposAux.h"
#include "MDdmContrato.h"
#include "QXSBDE.h"
#include "QXSChildCtrl.h"
#include "QXSControls.h"
#include "QXSEditLinha.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QTabWidget>

TfdTipo* fdTipo = nullptr;

namespace {

// Tells whether a mask holds a letter from A to Z in either case: "AA-99" does, "99-99" does not.
// Accented letters do not count, and an empty mask gives false.
bool MascaraTemLetra(const QString& Mascara)
{
  for (const QChar c : Mascara) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
      return true;
  }
  return false;
}

}  // namespace

TfdTipo::TfdTipo(QWidget* Owner) : TfQXSEdit(Owner)
{
  SetName(QStringLiteral("fdTipo"));
  SetCaption(QStringLiteral("Tipos de Produto p/ Faturamento"));
  HelpContext = 5308;
  QFormLayout* f = AdicionaPagina(PageCtrl, "tsIdentificacao", QStringLiteral("Identificação"), &tsIdentificacao);
  cCODCOLIGADA =
      AdicionaEditDB(tsIdentificacao, f, "cCODCOLIGADA", QStringLiteral("Coligada:"), dsChild, "CODCOLIGADA");
  cCODTIP = AdicionaEditDB(tsIdentificacao, f, "cCODTIP", QStringLiteral("Código:"), dsChild, "CODTIP");
  cDESCRICAO = AdicionaEditDB(tsIdentificacao, f, "cDESCRICAO", QStringLiteral("Descrição:"), dsChild, "DESCRICAO");
  cCAMPOLIVRE =
      AdicionaEditDB(tsIdentificacao, f, "cCAMPOLIVRE", QStringLiteral("Campo Livre:"), dsChild, "CAMPOLIVRE");
  cSIGLASERIE =
      AdicionaEditDB(tsIdentificacao, f, "cSIGLASERIE", QStringLiteral("Sigla Série:"), dsChild, "SIGLASERIE");
  cCOMISSAO = AdicionaEditDB(tsIdentificacao, f, "cCOMISSAO", QStringLiteral("Comissão:"), dsChild, "COMISSAO");
  cCONTNUMEROSERIE = AdicionaEditDB(tsIdentificacao, f, "cCONTNUMEROSERIE", QStringLiteral("Cont. Nº Série:"), dsChild,
                                    "CONTNUMEROSERIE");
  cINCNUMEROSERIE = AdicionaCheckDB(tsIdentificacao, f, "cINCNUMEROSERIE", QStringLiteral("Inc. Nº Série"), dsChild,
                                    "INCNUMEROSERIE");
  cINCCOLIGADA =
      AdicionaCheckDB(tsIdentificacao, f, "cINCCOLIGADA", QStringLiteral("Inc. Nº Coligada"), dsChild, "INCCOLIGADA");
  qCntPar = new TQXSQuery(this);
  qCntPar->SetName(QStringLiteral("qCntPar"));
  qCntPar->DatabaseName = DefaultDatabaseName;
  // The parameter is filled in FormCreate, so the query must not be opened before that.
  qCntPar->SetSQLText(QStringLiteral("SELECT * FROM TCNTPAR WHERE CODCOLIGADA = :CODCOLIGADA"));
  ChildCtrl->OnChangeCaption = [this](QObject*, QString& Texto) {
    const QString l = LegendaContrato(GetDataSet(), QStringLiteral("CODTIP"), QStringLiteral("DESCRICAO"));
    if (!l.isEmpty())
      Texto = l;
  };
  resize(520, 380);
}

TfdTipo::~TfdTipo()
{
  if (fdTipo == this)
    fdTipo = nullptr;
}

void TfdTipo::FormCreate()
{
  dsChild->SetDataSet(AbreTabelaContrato(&TdmContrato::TTip));
  SetMainDataSource(dsChild);
  TfQXSEdit::FormCreate();
  // Closed before the parameter is set, so that the open reads the row of the current company.
  qCntPar->Close();
  qCntPar->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  qCntPar->Open();
}

void TfdTipo::FormShow()
{
  TfQXSEdit::FormShow();
  cCODTIP->setFocus();
  // the counter and the prefix are typed only in the window of the list
  cCONTNUMEROSERIE->SetReadOnly(Modal());
  cSIGLASERIE->SetReadOnly(Modal());
  // no parameter row counts as every option off
  const auto parametro = [this](const char* Coluna) {
    return qCntPar->Active() && !qCntPar->IsEmpty() ? qCntPar->FieldByName(QString::fromLatin1(Coluna)) : nullptr;
  };
  const auto inteiro = [&](const char* Coluna) {
    TField* f = parametro(Coluna);
    return f ? f->AsInteger() : 0;
  };
  // With serial numbers in use, the prefix can be typed only if the mask has a letter; a missing
  // parameter row never gets here, since it reads as 0. With any other value the edit keeps its
  // state.
  if (inteiro("USANUMEROSERIE") == 1) {
    TField* mascara = parametro("MASCNUMEROSERIE");
    cSIGLASERIE->setEnabled(mascara && MascaraTemLetra(mascara->AsString()));
  }
  // Also taken when there is no parameter row, because the value then reads as 0: the counter and
  // both check boxes are disabled.
  if (inteiro("USANUMSERIESEQ") == 0)
    for (QWidget* w : std::initializer_list<QWidget*>{cCONTNUMEROSERIE, cINCNUMEROSERIE, cINCCOLIGADA})
      w->setEnabled(false);
}

void TfdTipo::FormClose(TCloseAction& Action)
{
  TfQXSEdit::FormClose(Action);
  // A refused close leaves the form in use, so its parameters stay open.
  if (Action != caNone)
    qCntPar->Close();
}

void TfdTipo::FormDestroy()
{
  TfQXSEdit::FormDestroy();
  // Closes the query for a form destroyed without a completed close.
  qCntPar->Close();
  dsChild->SetDataSet(nullptr);
}
