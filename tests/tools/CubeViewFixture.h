/*
 * Prepares a session and a main window for tests of the cube screens. SetUp first lets the base
 * fixture create the database and Ado, then points process-wide hooks at this test and keeps their
 * former values, which TearDown puts back. Tests steer the hooks through Negados and Arquivos,
 * store cubes with Cubo, open the list with Lista and find a row in it with Vai.
 */
#pragma once
#include "CubeFixture.h"
#include "PVvCube.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSContext.h"
#include "UiScript.h"
#include "db/TField.h"
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

namespace qxtest {

inline QString S(const char* Utf8) { return QString::fromUtf8(Utf8); }

// A main window with an MDI area, the application's main form while it lives.
struct JanelaPrincipal {
  JanelaPrincipal()
  {
    Form = new TForm;
    Area = new QMdiArea(Form);
    auto* l = new QVBoxLayout(Form);
    l->addWidget(Area);
    Form->SetMdiArea(Area);
    Form->resize(900, 600);
    Form->Show();
    Application->SetMainForm(Form);
    QCoreApplication::processEvents();
  }
  ~JanelaPrincipal()
  {
    // The main form is cleared before the delete, so Application is not left pointing at a
    // destroyed form. Area goes with Form, its parent.
    Application->SetMainForm(nullptr);
    delete Form;
    Flush();
  }
  static void Flush()
  {
    // Deletions asked for with deleteLater are sent explicitly, because processEvents alone does
    // not carry them out at this loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  TForm* Form;
  QMdiArea* Area;
};

// A session of user ANA in company 1, system "T", with the cube tables, three users and
// every right but the ones in Negados.
class CubeViewTest : public CubeDbTest {
protected:
  void SetUp() override
  {
    qxui::App();
    CubeDbTest::SetUp();
    // temporary cube files of their own: the two backends run side by side
    FRaiz = qgetenv("QX_ROOT");
    qputenv("QX_ROOT", FDirRaiz.path().toUtf8());
    FAdo = DefaultADOConnection();
    SetDefaultADOConnection(Ado.get());
    FBanco = QXSApplication()->Database();
    QXSApplication()->SetDatabase(Main.get());
    FDireitos = UserRightProc;
    // The lambda reads Negados at each call, so a test may deny a right after SetUp. It captures
    // this and has to be replaced before the fixture goes.
    UserRightProc = [this](int, int Index) { return !Negados.contains(Index); };
    FArquivos = TfvCube::OpenFilesDialog;
    TfvCube::OpenFilesDialog = [this](QWidget*, const QString&) { return Arquivos; };
    for (const char* u : {"ANA", "BIA", "CAIO"})
      Exec(S("INSERT INTO GUSUARIO (CODUSUARIO, NOME, DATAINICIO) VALUES (:1, :2, :3)"),
           {S(u), S(u).left(1) + S(u).mid(1).toLower(), QDateTime(QDate(2024, 1, 1), QTime())});
    Usuario(S("ANA"));
  }
  void TearDown() override
  {
    // The hooks go back before the base TearDown, which destroys Ado while it would still be the
    // default connection.
    TfvCube::OpenFilesDialog = FArquivos;
    UserRightProc = FDireitos;
    QXSApplication()->SetDatabase(FBanco);
    SetDefaultADOConnection(FAdo);
    // A null value means QX_ROOT was not set at all, so it is removed again instead of being left
    // empty.
    if (FRaiz.isNull())
      qunsetenv("QX_ROOT");
    else
      qputenv("QX_ROOT", FRaiz);
    CubeDbTest::TearDown();
  }
  // The session as a user of company 1, system "T".
  void Usuario(const QString& Codigo)
  {
    TPlenorbContext c;
    c.SetConnectionString(BuildADOConnectionString(Db));
    c.SetCodUsuario(Codigo);
    c.SetCodColigada(1);
    c.SetCodSistema(S("T"));
    PlenorbContext = std::make_shared<TPlenorbContext>(c.GetText());
    CodSistema = S("T");
    ColigadaAtual.CodColigada = 1;
    UsuarioAtual.CodUsuario = Codigo;
  }
  // A stored cube over FATO (regions by year, the value summed), with or without data.
  void Cubo(int Id, const QString& Nome, const QString& Sql = S("SELECT REGIAO, PRODUTO, ANO, VALOR FROM FATO"),
            bool ComDados = false, const QVariant& Data = QVariant(), int Dias = 0)
  {
    TDCube c;
    c.DCRecordSource = Sql;
    c.Connection = Ado.get();
    c.AddField("VALOR", "Valor", DCData);
    c.AddField("PRODUTO", "Produto", DCPage);
    c.AddField("REGIAO", S("Região"), DCRow);
    c.AddField("ANO", "Ano", DCColumn);
    if (ComDados)
      c.FetchData();
    // TAMANHO is measured on the same bytes that go into CUBO, and ComDados decides both the
    // content and the D or E of OPCAOSALVAR, so row and cube agree.
    const QByteArray b = c.SaveToBytes(ComDados);
    Exec(S("INSERT INTO QCUBO (IDCUBO, IDTIPOCUBO, NOME, CUBO, TAMANHO, CODCOLIGADA, CODSISTEMA, SALVARVISAOUSR, "
           "OPCAOSALVAR, DATAATUALIZACAO, DIASATUALIZACAO) VALUES (:1, 6, :2, :3, :4, 0, 'T', 'T', :5, :6, :7)"),
         {Id, Nome, b, int(b.size()), ComDados ? S("D") : S("E"), Data, Dias});
  }
  TfvCube* Lista()
  {
    ShowCubeList(-1, 100068, S("*"), S("Cubos"));
    return TfvCube::FindList(-1);
  }
  static bool Vai(TDataSet* D, const QString& Nome)
  {
    // On success the dataset stays on the row found, ready for the caller to act on; otherwise it
    // ends at Eof.
    for (D->First(); !D->Eof(); D->Next())
      if (D->FieldByName(S("NOME"))->AsString() == Nome)
        return true;
    return false;
  }
  int Conta(const QString& Sql, const QVariantList& V = {}) { return Valor(Sql, V).toInt(); }

  QStringList Arquivos;
  QList<int> Negados;

private:
  QTemporaryDir FDirRaiz;
  QByteArray FRaiz;
  TQXSADOConnection* FAdo = nullptr;
  TQXSDatabase* FBanco = nullptr;
  decltype(UserRightProc) FDireitos;
  decltype(TfvCube::OpenFilesDialog) FArquivos;
};

}  // namespace qxtest
