/*
 * Changes seller, representative and commission percentages on a batch of movements.
 * AlteraComissionamento checks the user's profile and the marked rows, has the view build its
 * selection and opens TfMulti on it. Aplicar reads and checks the fields, then writes all
 * movements in one transaction and runs SP_ALTERACOMISSAOMOV for each.
 * RegistraProcedimentoComissao ties that name to VerificaComissaoMovimento, which raises on a
 * percentage out of range and so undoes the whole batch.
 */
#include "MultiRegistros.h"
#include "MDClasses.h"
#include "MDMovimentoServ.h"
#include "MDvMovimento.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSControls.h"
#include "core/Exception.h"
#include "db/StoredProcRegistry.h"
#include "ui/Dialogs.h"
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <memory>
#include <optional>

namespace {

QLineEdit* CampoMulti(QWidget* Dono, QGridLayout* L, int Linha, int Coluna, const QString& Rotulo, const char* Nome)
{
  L->addWidget(new QLabel(Rotulo, Dono), Linha, Coluna);
  auto* e = new QLineEdit(Dono);
  e->setObjectName(QString::fromLatin1(Nome));
  L->addWidget(e, Linha, Coluna + 1);
  return e;
}

// A typed percentage ("," or "." as decimal mark); empty when none was typed.
std::optional<double> PercentualMulti(const QLineEdit* E)
{
  // "2,5" becomes "2.5" and gives 2.5. With a thousands mark, "1.234,5" becomes "1.234.5" and is
  // refused. A typed 0 is a value to be written, unlike an empty field, which leaves the column
  // alone. The range is not checked here but in VerificaComissaoMovimento.
  QString t = E->text().trimmed();
  if (t.isEmpty())
    return std::nullopt;
  t.replace(u',', u'.');
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok)
    throw Exception(QStringLiteral("Percentual de comissão inválido: %1").arg(E->text().trimmed()));
  return v;
}

// Raises for empty text, for text such as "12a" and for a number too large for an int. Rotulo
// names the field in the message.
int InteiroMulti(const QLineEdit* E, const QString& Rotulo)
{
  bool ok = false;
  const int v = E->text().trimmed().toInt(&ok);
  if (!ok)
    throw Exception(QStringLiteral("%1 inválido: %2").arg(Rotulo, E->text().trimmed()));
  return v;
}

// Looks at the header and at all items of the movement, not only at the range just changed, so an
// old percentage of 120 on an untouched item also stops the batch. Null passes, as do exactly 0
// and 100.
void VerificaComissaoMovimento(TDatabase& Db, const QString&, QList<TSqlValue>& Params)
{
  const QVariant id = Params.value(0).Value;
  const QVariant col = Params.value(1).Value;
  // The procedure receives the movement first and the company second, while the queries take them
  // the other way round.
  const QVariantList chave{col, id};
  const auto fora = [](const QVariant& V) { return !V.isNull() && (V.toDouble() < 0 || V.toDouble() > 100); };
  for (const char* sql :
       {"SELECT PERCCOMISSAO, COMISSAOREPRES FROM TMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2",
        "SELECT PERCENTCOMISSAO, COMISSAOREPRES FROM TITMMOV WHERE CODCOLIGADA = :1 AND IDMOV = :2"}) {
    // Reads through the database it was handed. Both statements return two percentage columns,
    // which is what the inner loop counts on.
    std::unique_ptr<TQXSQuery> q = OpenSQLQueryDB(&Db, QString::fromLatin1(sql), chave);
    for (; !q->Eof(); q->Next())
      for (int c = 0; c < 2; ++c)
        if (fora(q->Fields(c)->Value()))
          throw Exception(QStringLiteral("Percentual de comissão fora de 0 a 100 no movimento %1.").arg(id.toInt()));
  }
}

}  // namespace

// Selecao is kept as a pointer and not owned, so the list must outlive the dialog.
TfMulti::TfMulti(QWidget* Owner, const TSelectionList* Selecao) : TfQXSForm(Owner), FSelecao(Selecao)
{
  SetName(QStringLiteral("fMulti"));
  SetCaption(QStringLiteral("Alteração de Comissionamento "));
  SetBorderStyle(bsDialog);
  Position = poScreenCenter;
  auto* lay = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  edtCodVen = CampoMulti(this, g, 0, 0, QStringLiteral("Cód. Vendedor"), "edtCodVen");
  g->addWidget(new QLabel(QStringLiteral("Vendedor"), this), 0, 2);
  lblNomeVen = new QLabel(this);
  lblNomeVen->setObjectName(QStringLiteral("lblNomeVen"));
  g->addWidget(lblNomeVen, 0, 3);
  edtComissaoVen = CampoMulti(this, g, 1, 0, QStringLiteral("% Comissão"), "edtComissaoVen");
  edtCodRpr = CampoMulti(this, g, 2, 0, QStringLiteral("Cód. Repres"), "edtCodRpr");
  g->addWidget(new QLabel(QStringLiteral("Representante"), this), 2, 2);
  lblNomeRpr = new QLabel(this);
  lblNomeRpr->setObjectName(QStringLiteral("lblNomeRpr"));
  g->addWidget(lblNomeRpr, 2, 3);
  edtComissaoRpr = CampoMulti(this, g, 3, 0, QStringLiteral("% Comissão"), "edtComissaoRpr");
  edtItemInicial = CampoMulti(this, g, 4, 0, QStringLiteral("Item Inicial"), "edtItemInicial");
  edtItemFinal = CampoMulti(this, g, 4, 2, QStringLiteral("Item Final:"), "edtItemFinal");
  // The default range takes in items 1 to 999; an item numbered higher is reached only if the user
  // raises the end.
  edtItemInicial->setText(QStringLiteral("1"));
  edtItemFinal->setText(QStringLiteral("999"));
  lay->addLayout(g);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  BitBtn1 = AddButton(this, botoes, "BitBtn1", QStringLiteral("Aplicar"));
  BitBtn2 = AddButton(this, botoes, "BitBtn2", QStringLiteral("Fechar"));
  lay->addLayout(botoes);
  BindModalResult(BitBtn2, mrCancel);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { Aplicar(); }));
  // Leaving the field or pressing Enter looks up the name, and an emptied code clears the label.
  connect(edtCodVen, &QLineEdit::editingFinished, this,
          Guarded([this] { lblNomeVen->setText(Nome("TVEN", "CODVEN", edtCodVen->text().trimmed())); }));
  connect(edtCodRpr, &QLineEdit::editingFinished, this,
          Guarded([this] { lblNomeRpr->setText(Nome("TRPR", "CODRPR", edtCodRpr->text().trimmed())); }));
  resize(560, 200);
}

// Tabela and Chave are put into the statement text and must be names fixed in the code; Codigo
// goes in as a parameter. An empty code is no error and gives an empty name.
QString TfMulti::Nome(const char* Tabela, const char* Chave, const QString& Codigo) const
{
  if (Codigo.isEmpty())
    return QString();
  const QVariant n = ExecSQLValor(QStringLiteral("SELECT NOME FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2")
                                      .arg(QLatin1String(Tabela), QLatin1String(Chave)),
                                  {CurrentCodColigada(), Codigo}, QVariant());
  // A null name alone does not prove that the code is unknown, so a second query looks for the row
  // itself. A registered code without a name passes and gives an empty text.
  if (!n.isValid() || (n.isNull() && !ExistsSQL(QStringLiteral("SELECT 1 FROM %1 WHERE CODCOLIGADA = :1 AND %2 = :2")
                                                    .arg(QLatin1String(Tabela), QLatin1String(Chave)),
                                                {CurrentCodColigada(), Codigo})))
    throw Exception(QStringLiteral("Registro não existe."));
  return n.toString();
}

// A blank end of the item range leaves without a word. After the confirmation, numbers,
// percentages and codes are checked ahead of the transaction, so bad input raises with nothing
// written.
void TfMulti::Aplicar()
{
  if (edtItemInicial->text().trimmed().isEmpty() || edtItemFinal->text().trimmed().isEmpty())
    return;
  if (Application->MessageBox(QStringLiteral("Confirma efetuar as modificações  para os  movimentos selecionados ? "),
                              QStringLiteral("Confirmação"), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
    return;
  const int inicial = InteiroMulti(edtItemInicial, QStringLiteral("Item Inicial"));
  const int final = InteiroMulti(edtItemFinal, QStringLiteral("Item Final"));
  const std::optional<double> comVen = PercentualMulti(edtComissaoVen);
  const std::optional<double> comRpr = PercentualMulti(edtComissaoRpr);
  const QString codVen = edtCodVen->text().trimmed();
  const QString codRpr = edtCodRpr->text().trimmed();
  // an unknown code is refused before anything is written
  Nome("TVEN", "CODVEN", codVen);
  Nome("TRPR", "CODRPR", codRpr);
  const int col = CurrentCodColigada();
  // one change for all: a failure, the procedure's too, leaves every movement as it was
  EmTransacaoMov([&] {
    for (int i = 0; i < FSelecao->Count(); ++i) {
      const int id = FSelecao->Strings(i).trimmed().toInt();
      // Both ends of the range are included. With items 2 to 3 and 5 percent, items 2 and 3 get 5
      // and item 1 keeps its value.
      const auto muda = [&](const char* Coluna, const QVariant& Valor) {
        ExecSQLCommand(QStringLiteral("UPDATE TITMMOV SET %1 = :1 WHERE IDMOV = :2 AND NSEQITMMOV >= :3 AND "
                                      "NSEQITMMOV <= :4 AND CODCOLIGADA = :5")
                           .arg(QLatin1String(Coluna)),
                       {Valor, id, inicial, final, col});
      };
      // The header is changed whatever the item range, even when no item falls inside it.
      const auto mudaCab = [&](const char* Coluna, const QVariant& Valor) {
        ExecSQLCommand(
            QStringLiteral("UPDATE TMOV SET %1 = :1 WHERE IDMOV = :2 AND CODCOLIGADA = :3").arg(QLatin1String(Coluna)),
            {Valor, id, col});
      };
      // A field left blank skips its column in both tables. The seller's percentage has a
      // different column name in each: PERCENTCOMISSAO in the items, PERCCOMISSAO in the header.
      if (comVen) {
        muda("PERCENTCOMISSAO", *comVen);
        mudaCab("PERCCOMISSAO", *comVen);
      }
      if (!codVen.isEmpty()) {
        muda("CODVEN1", codVen);
        mudaCab("CODVEN1", codVen);
      }
      if (comRpr) {
        muda("COMISSAOREPRES", *comRpr);
        mudaCab("COMISSAOREPRES", *comRpr);
      }
      if (!codRpr.isEmpty()) {
        muda("CODRPR", codRpr);
        mudaCab("CODRPR", codRpr);
      }
    }
    // The checks run after all the updates and still inside the transaction, so a raise for the
    // last movement also undoes the first.
    for (int i = 0; i < FSelecao->Count(); ++i)
      ExecSQLCommand(QStringLiteral("EXEC DBO.SP_ALTERACOMISSAOMOV :1, :2"),
                     {FSelecao->Strings(i).trimmed().toInt(), col});
  });
  ShowMessage(QStringLiteral("Alterações concluídas !"));
  SetModalResult(mrOk);
}

void AlteraComissionamento(TfvMovimento* V)
{
  if (!ExistsSQL(QStringLiteral("SELECT 1 FROM GUSRPERFIL WHERE CODUSUARIO=:A AND CODPERFIL='ALTCOMISSAO'  "),
                 {QXSApplication()->GetCodUsuario()})) {
    ShowMessage(QStringLiteral("Este usuário não tem permissão para modificar comissões !"));
    return;
  }
  // Missing permission is told in a message, an empty selection is raised, and a movement being
  // edited ends the command silently.
  if (V->Grid->SelectedRows().isEmpty())
    throw Exception(QStringLiteral("Nenhum movimento está selecionado!"));
  if (V->MovimentoEmEdicao())
    return;
  // The selection is built before the dialog, since TfMulti reads its movement ids from
  // V->Selecao.
  V->MontaSelecao(false);
  // V is the parent, but the dialog is destroyed here at the end of the command instead of living
  // on as long as V.
  std::unique_ptr<TfMulti> d(new TfMulti(V, V->Selecao));
  d->ShowModal();
}

// The registered function must keep to the parameter order of the EXEC in Aplicar: movement, then
// company.
void RegistraProcedimentoComissao()
{
  RegisterStoredProc(QStringLiteral("SP_ALTERACOMISSAOMOV"), VerificaComissaoMovimento);
}
